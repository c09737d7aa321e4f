// Hand-written behaviour of the reference library, keyed by .NET class and
// bridge member: where the generic object model (stored properties, lazily
// made children, defaults) does not do what the library does, a behaviour
// does the work of the member once its arguments are read. Its result, when
// it gives one, is what the member returns; a scripted result still wins.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

// A behaviour: the work of one member; the result (null for none).
public delegate Stored? Behaviour(Invocation inv);

public static class Behaviours
{
    static readonly Dictionary<(string Type, string Member), Behaviour> Table = new();

    // The objects of a type that its behaviours serve (the cells of a store,
    // say); the others, bare objects made without the model, keep the
    // generic behaviour. Types without a guard serve every object.
    static readonly Dictionary<string, Func<RefObject, bool>> Guards = new();

    static Behaviours()
    {
        SheetBehaviours.Register(Add);
        SheetVisibility.Register();
        ActiveSheet.Register();
        CellMembers.Register();
        CellsMembers.Register();
        MergedAreas.Register();
        RowsMembers.Register();
        RangeMembers.Register();
        CellAreaMembers.Register();
        CellNameMembers.Register();
        ImportMembers.Register();
        WorkbookFiles.Register();
        WorkbookLook.Register();
        DrawingMembers.Register();
        NamesModel.Register();
        StyleBehaviours.Register();
        ChartBehaviours.Register();
        FormatMembers.Register();
        PivotMembers.Register();
        PagesBehaviours.Register();
        DrawingFormats.Register();
        DocumentPartsBehaviours.Register();
        TableMembers.Register();
        DrawingTexts.Register();
    }

    internal static void Add(string typeFullName, string member, Behaviour behaviour) => Table[(typeFullName, member)] = behaviour;

    // One behaviour under several members (the overloads that share it).
    internal static void Add(string typeFullName, Behaviour behaviour, params string[] members)
    {
        foreach (string member in members) Add(typeFullName, member, behaviour);
    }

    internal static void Guard(string typeFullName, Func<RefObject, bool> serves) => Guards.Add(typeFullName, serves);

    // Members that every concrete collection has and that work alike on
    // each, whatever its element type; a class's own behaviour comes first.
    static Behaviour? CollectionMember(string member) => member switch
    {
        CollectionCopy.Whole => CollectionCopy.CopyWhole,
        CollectionCopy.Run => CollectionCopy.CopyRun,
        _ => null,
    };

    public static Behaviour? Find(string typeFullName, string member, RefObject? self = null)
    {
        if (!Table.TryGetValue((typeFullName, member), out var behaviour)) return CollectionMember(member);
        if (self is not null && Guards.TryGetValue(typeFullName, out var serves) && !serves(self)) return null;
        return behaviour;
    }

    // The answer of a member that returns nothing, after its work.
    public static Stored? Done(Action work)
    {
        work();
        return null;
    }

    // Results as behaviours give them.
    public static Stored Object(RefObject? obj) => new() { Kind = StoredKind.Class, Null = obj is null, Object = obj };

    public static Stored Integer(long value) => new() { Kind = StoredKind.Int32, Null = false, Integer = value };

    public static Stored Str(string? text) => new() { Kind = StoredKind.Str, Null = text is null, Text = text ?? "" };

    public static Stored Enum(int value) => new() { Kind = StoredKind.Enum, Null = false, Integer = value };

    public static Stored Bool(bool value) => new() { Kind = StoredKind.Bool, Null = false, Integer = value ? 1 : 0 };

    public static Stored Real(double value) => new() { Kind = StoredKind.Double, Null = false, Number = value };

    public static Stored Variant(Value value) => new() { Kind = StoredKind.Object, Null = value.Kind == ValueKind.Null, Variant = value };

    // A DateTime in its wire form: ticks with the kind in the two top bits.
    public static Stored DateTimeWord(ulong word) => new() { Kind = StoredKind.DateTime, Null = false, Integer = unchecked((long)word) };

    // Arguments, by their place in the member's keyword order.
    public static int IntArg(this Invocation inv, int index) => checked((int)inv.Args.Value(index).Integer);
    public static bool BoolArg(this Invocation inv, int index) => inv.Args.Value(index).Integer != 0;
    public static double RealArg(this Invocation inv, int index) => inv.Args.Value(index).Number;
    public static string? TextArg(this Invocation inv, int index) => inv.Args.Value(index) is { Null: false } s ? s.Text : null;
    public static RefObject? ObjectArg(this Invocation inv, int index) => inv.Args.Value(index).Object;
    public static Value ValueArg(this Invocation inv, int index) => inv.Args.Value(index).Variant ?? Value.Null;

    // The object of an instance member's handle.
    public static RefObject This(this Invocation inv) =>
        inv.Self ?? throw new InvalidOperationException("An instance member was called without its object.");
}
