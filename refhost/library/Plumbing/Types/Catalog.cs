// The catalogue of described types: the generated part (Catalog.g.cs) holds
// one TypeInfo per described type and array type and registers them all when
// the assembly is loaded, before any bridge member runs.
using System.Collections.Generic;

namespace Varnox.Refhost;

public static partial class Catalog
{
    static readonly Dictionary<string, TypeInfo> Types = new();

    // Adds the type and declares its relations: base class, IDisposable,
    // IEnumerable, and what enumerations, value types and arrays derive from.
    public static void Register(TypeInfo info)
    {
        lock (Types) Types[info.FullName] = info;
        var supertypes = new List<string>();
        if (info.BaseType is not null) supertypes.Add(info.BaseType);
        if (info.Disposable) supertypes.Add("System.IDisposable");
        if (info.Iterable) supertypes.Add("System.Collections.IEnumerable");
        switch (info.Shape)
        {
            case TypeShape.Enumeration:
            case TypeShape.Flags:
                supertypes.Add("System.Enum");
                supertypes.Add("System.ValueType");
                break;
            case TypeShape.ValueType:
                supertypes.Add("System.ValueType");
                break;
            case TypeShape.Array:
                supertypes.Add("System.Array");
                supertypes.Add("System.Collections.IList");
                supertypes.Add("System.Collections.ICollection");
                supertypes.Add("System.Collections.IEnumerable");
                break;
        }
        TypeRelations.Declare(info.FullName, supertypes.ToArray());
    }

    public static TypeInfo? Find(string? fullName)
    {
        if (fullName is null) return null;
        lock (Types) return Types.TryGetValue(fullName, out var info) ? info : null;
    }
}
