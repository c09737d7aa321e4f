// The timelines of a worksheet: its TimelineCollection stores them as the
// items of its item store. A timeline is made over a field of a pivot table
// of the model, which names it and gives its caption.
using System;

namespace Varnox.Refhost;

static class Timelines
{
    public const string CollectionType = "Varnox.Tabrix.Timelines.TimelineCollection";
    const string TimelineType = "Varnox.Tabrix.Timelines.Timeline";

    internal static void Register()
    {
        const string T = CollectionType;
        Behaviours.Guard(T, PivotModel.IsSheetCollection);
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).FieldNamed(inv.TextArg(3))), "call_000_Add");
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).FieldNamed(inv.TextArg(2))), "call_001_Add");
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).BaseField(inv.IntArg(3))), "call_002_Add");
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).BaseField(inv.IntArg(2))), "call_003_Add");
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).OwnField(inv.ObjectArg(3))), "call_004_Add");
        Behaviours.Add(T, inv => Add(inv, PivotModel.State(Table(inv)).OwnField(inv.ObjectArg(2))), "call_005_Add");
        Behaviours.Add(T, "call_000_Get", inv => Behaviours.Object(PivotModel.Named(inv.This(), inv.TextArg(0))));
    }

    // The pivot table argument; it must be a table of the model.
    static RefObject Table(Invocation inv) =>
        inv.ObjectArg(0) is RefObject table ? table : throw new ArgumentNullException("pivot");

    // Adds a timeline over the field of the table; its index.
    static Stored? Add(Invocation inv, RefObject field)
    {
        var timeline = new RefObject(TimelineType, false);
        string name = Worksheets.Name(field);
        Worksheets.Put(timeline, "Name", Behaviours.Str(name));
        Worksheets.Put(timeline, "Caption", Behaviours.Str(name));
        VariantCollection store = ItemStore.Of(inv.This());
        store.Items.Add(ItemStore.Item(timeline));
        store.Touch();
        return Behaviours.Integer(store.Items.Count - 1);
    }
}
