// Hand-written behaviour of the reference library, keyed by .NET class and
// bridge member: where the generic object model (stored properties, lazily
// made children, defaults) does not do what the library does, a behaviour
// does the work of the member once its arguments are read. Its result, when
// it gives one, is what the member returns; a scripted result still wins.
using System.Collections.Generic;

namespace Varnox.Refhost;

// A behaviour: the work of one member; the result (null for none).
public delegate Stored? Behaviour(Invocation inv);

public static class Behaviours
{
    static readonly Dictionary<(string Type, string Member), Behaviour> Table = new();

    static Behaviours()
    {
        SheetBehaviours.Register(Add);
    }

    static void Add(string typeFullName, string member, Behaviour behaviour) => Table[(typeFullName, member)] = behaviour;

    public static Behaviour? Find(string typeFullName, string member) =>
        Table.TryGetValue((typeFullName, member), out var b) ? b : null;

    // Results as behaviours give them.
    public static Stored Object(RefObject? obj) => new() { Kind = StoredKind.Class, Null = obj is null, Object = obj };

    public static Stored Integer(long value) => new() { Kind = StoredKind.Int32, Null = false, Integer = value };

    public static Stored Str(string? text) => new() { Kind = StoredKind.Str, Null = text is null, Text = text ?? "" };

    public static Stored Enum(int value) => new() { Kind = StoredKind.Enum, Null = false, Integer = value };
}
