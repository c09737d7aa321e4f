// How the items of a family of SiApi classes cross the boundary, for the
// shared collection members (CollectionMembers). An item argument and an item
// handed out are 64-bit values whose meaning the form fixes:
//   VariantItems  the interop classes: the address of a variant InteropArg in,
//                 a new Python object built from the stored value out; the
//                 collection is one of the non-generic collections (`target`
//                 its .NET type);
//   ElementItems  the generic SiApiCntList_<hash> / SiApiCntCollection_<hash>
//                 classes of one element type: an element handle in (0 for
//                 null), a new handle of the stored element out; the
//                 collection is the items of any object (`target` names the
//                 element's .NET type).
using System;
using System.Collections.Generic;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public unsafe interface IItemForm
{
    // The collection behind the handle.
    static abstract VariantCollection Collection(Call call, ulong h, string target);
    // The collection of a bulk source's object whose items the target takes, or null.
    static abstract VariantCollection? Source(RefObject obj, string target);
    static abstract Value Decode(Call call, ulong item, string target);
    // False when the item could not be built (the error is raised).
    static abstract bool Build(Value value, out ulong item);
    // The item as the journal shows it.
    static abstract string Arg(string name, ulong item);
}

public unsafe struct VariantItems : IItemForm
{
    public static VariantCollection Collection(Call call, ulong h, string target) =>
        VariantCollection.Require(call, h, target);

    public static VariantCollection? Source(RefObject obj, string target) => VariantCollection.Of(obj);

    public static Value Decode(Call call, ulong item, string target)
    {
        Call.NotNull((void*)item, "item");
        return Variant.Decode((InteropArg*)item);
    }

    public static bool Build(Value value, out ulong item)
    {
        nint built = Variant.Build(value);
        item = (ulong)built;
        return built != 0;
    }

    public static string Arg(string name, ulong item) => Varnox.Refhost.Arg.Record(name, (InteropArg*)item);
}

public unsafe struct ElementItems : IItemForm
{
    public static VariantCollection Collection(Call call, ulong h, string target) =>
        VariantCollection.OfElements(call.Object(h));

    // Another collection whose items are all null or elements of the type.
    public static VariantCollection? Source(RefObject obj, string target)
    {
        VariantCollection? c = VariantCollection.ElementsIfAny(obj) ?? VariantCollection.Of(obj);
        if (c is null) return null;
        foreach (Value v in c.Items)
        {
            if (v.Kind == ValueKind.Null) continue;
            if (v.Kind != ValueKind.Object || v.Object is null || !TypeRelations.IsOfType(v.Object.TypeName, target))
                return null;
        }
        return c;
    }

    public static Value Decode(Call call, ulong item, string target)
    {
        if (item == 0) return new Value();
        RefObject obj = call.Object(item);
        if (!TypeRelations.IsOfType(obj.TypeName, target))
            throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type '{target}'.");
        return new Value { Kind = ValueKind.Object, Object = obj };
    }

    public static bool Build(Value value, out ulong item)
    {
        item = value.Kind == ValueKind.Object && value.Object is not null ? Handles.Add(value.Object) : 0;
        return true;
    }

    public static string Arg(string name, ulong item) => Varnox.Refhost.Arg.Handle(name, item);
}
