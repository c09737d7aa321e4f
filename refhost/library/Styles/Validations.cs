// Data validations of a sheet: the items of its ValidationCollection, each
// keeping its settings in its bag and the areas it applies to in order. A
// cell's validation is the first whose areas cover it. Error-check options
// keep their areas the same way.
using System;
using System.Linq;

namespace Varnox.Refhost;

static class Validations
{
    const string Collection = "Varnox.Tabrix.ValidationCollection", Validation = "Varnox.Tabrix.Validation";
    const string CheckCollection = "Varnox.Tabrix.ErrorCheckOptionCollection", Check = "Varnox.Tabrix.ErrorCheckOption";

    // Appends a new element to the collection's items; its index.
    public static int Append(RefObject collection, RefObject element)
    {
        VariantCollection store = ItemStore.Of(collection);
        lock (store)
        {
            store.Items.Add(ItemStore.Item(element));
            store.Touch();
            return store.Items.Count - 1;
        }
    }

    static RefObject[] Elements(RefObject collection)
    {
        VariantCollection store = ItemStore.Of(collection);
        lock (store) return ItemStore.Elements(store).OfType<RefObject>().ToArray();
    }

    static Area Cell(Invocation inv) => new(inv.IntArg(0), inv.IntArg(1), inv.IntArg(0), inv.IntArg(1));

    internal static void Register()
    {
        Behaviours.Add(Collection, "call_000_Add", inv => Behaviours.Integer(Append(inv.This(), new RefObject(Validation, false))));
        Behaviours.Add(Collection, "call_001_Add", inv =>
        {
            var validation = new RefObject(Validation, false);
            AreaLists.Add(validation, Area.Of(inv.ObjectArg(0)));
            return Behaviours.Integer(Append(inv.This(), validation));
        });
        Behaviours.Add(Collection, "call_000_GetValidationInCell", inv => Behaviours.Object(
            Elements(inv.This()).FirstOrDefault(v => AreaLists.Covers(v, inv.IntArg(0), inv.IntArg(1)))));
        Behaviours.Add(Collection, "call_000_RemoveACell", inv => Behaviours.Done(() =>
        {
            foreach (RefObject v in Elements(inv.This())) AreaLists.Remove(v, Cell(inv));
        }));
        Behaviours.Add(Collection, "call_000_RemoveArea", inv => Behaviours.Done(() =>
        {
            foreach (RefObject v in Elements(inv.This())) AreaLists.Remove(v, Area.Of(inv.ObjectArg(0)));
        }));

        Behaviours.Add(Validation, inv => Behaviours.Done(() => AreaLists.Add(inv.This(), Area.Of(inv.ObjectArg(0)))),
                       "call_000_AddArea", "call_001_AddArea");
        Behaviours.Add(Validation, "call_000_AddAreas", inv => Behaviours.Done(() =>
        {
            foreach (Area area in AreaLists.OfArray(inv.Args.Value(0))) AreaLists.Add(inv.This(), area);
        }));
        Behaviours.Add(Validation, "call_000_RemoveArea", inv => Behaviours.Done(() => AreaLists.Remove(inv.This(), Area.Of(inv.ObjectArg(0)))));
        Behaviours.Add(Validation, "call_000_RemoveAreas", inv => Behaviours.Done(() =>
        {
            foreach (Area area in AreaLists.OfArray(inv.Args.Value(0))) AreaLists.Remove(inv.This(), area);
        }));
        Behaviours.Add(Validation, "call_000_RemoveACell", inv => Behaviours.Done(() => AreaLists.Remove(inv.This(), Cell(inv))));
        Behaviours.Add(Validation, "get_Areas", inv => Behaviours.Object(AreaLists.Array(inv.This())));

        Behaviours.Add(CheckCollection, "call_000_Add", inv => Behaviours.Integer(Append(inv.This(), new RefObject(Check, false))));
        Behaviours.Add(Check, "call_000_AddRange", inv => Behaviours.Integer(AreaLists.Add(inv.This(), Area.Of(inv.ObjectArg(0)))));
        Behaviours.Add(Check, "call_000_GetRange", inv => Behaviours.Object(AreaLists.At(inv.This(), inv.IntArg(0)).ToCellArea()));
        Behaviours.Add(Check, "call_000_GetCountOfRange", inv => Behaviours.Integer(AreaLists.Get(inv.This()).Count));
        Behaviours.Add(Check, "call_000_RemoveRange", inv => Behaviours.Done(() => AreaLists.RemoveAt(inv.This(), inv.IntArg(0))));
        // Every check is on until it is turned off; the flags are kept by type.
        Behaviours.Add(Check, "call_000_IsErrorCheck", inv =>
            Behaviours.Bool(StyleObjects.Value(inv.This(), "Check" + inv.IntArg(0)) is not { Integer: 0 }));
        Behaviours.Add(Check, "call_000_SetErrorCheck", inv => Behaviours.Done(() =>
            StyleObjects.Put(inv.This(), "Check" + inv.IntArg(0), Behaviours.Bool(inv.BoolArg(1)))));
    }
}
