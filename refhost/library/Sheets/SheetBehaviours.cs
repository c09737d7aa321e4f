// The behaviours of workbooks, worksheets, worksheet collections and
// protected ranges, by .NET class and bridge member.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class SheetBehaviours
{
    public static void Register(Action<string, string, Behaviour> add)
    {
        const string Book = Worksheets.WorkbookType;
        add(Book, "ctor_000_Workbook", _ => Behaviours.Object(Worksheets.NewWorkbook(Worksheets.Xlsx)));
        add(Book, "ctor_001_Workbook", inv => Behaviours.Object(Worksheets.NewWorkbook(Int(inv, 0))));
        add(Book, "get_Worksheets", inv => Behaviours.Object(Worksheets.Of(inv.Self!)));

        const string Sheet = Worksheets.SheetType;
        add(Sheet, "set_Name", inv => Behaviours.Done(() => Worksheets.Rename(inv.Self!, Str(inv, 0))));
        add(Sheet, "get_Index", inv => Worksheets.CollectionOf(inv.Self!) is null ? null
                                           : Behaviours.Integer(Worksheets.IndexOf(inv.Self!)));
        add(Sheet, "call_000_MoveTo", inv => Behaviours.Done(() => Worksheets.Move(inv.Self!, Int(inv, 0))));
        add(Sheet, "call_000_Copy", CopySheet);
        add(Sheet, "call_001_Copy", CopySheet);

        const string Sheets = Worksheets.CollectionType;
        add(Sheets, "call_000_Get", inv => Behaviours.Object(Worksheets.At(inv.Self!, Int(inv, 0))));
        add(Sheets, "call_001_Get", inv => Behaviours.Object(Worksheets.Find(inv.Self!, "Name", Str(inv, 0))));
        add(Sheets, "call_000_Add", inv => Behaviours.Integer(Worksheets.Add(inv.Self!, null, Int(inv, 0))));
        add(Sheets, "call_001_Add", inv => Behaviours.Integer(Worksheets.Add(inv.Self!, null, Worksheets.Worksheet)));
        add(Sheets, "call_002_Add", inv =>
            Behaviours.Object(Worksheets.At(inv.Self!, Worksheets.Add(inv.Self!, Str(inv, 0) ?? "", Worksheets.Worksheet))));
        add(Sheets, "call_000_AddCopy", inv =>
            Behaviours.Integer(CopyAt(inv.Self!, Worksheets.IndexByName(inv.Self!, Str(inv, 0)))));
        add(Sheets, "call_001_AddCopy", inv => Behaviours.Integer(CopyAt(inv.Self!, Int(inv, 0))));
        add(Sheets, "call_002_AddCopy", AddCopies);
        add(Sheets, "call_000_GetSheetByCodeName", inv =>
            Behaviours.Object(Worksheets.Find(inv.Self!, "CodeName", Str(inv, 0))));
        add(Sheets, "call_000_SortNames", inv => Behaviours.Done(() => Worksheets.SortByName(inv.Self!)));
        add(Sheets, "call_000_SwapSheet", inv => Behaviours.Done(() => Worksheets.Swap(inv.Self!, Int(inv, 0), Int(inv, 1))));
        add(Sheets, "call_000_RemoveByIndex", inv => Behaviours.Done(() => Worksheets.RemoveAt(inv.Self!, Int(inv, 0))));
        foreach (string byName in new[] { "call_000_RemoveByName", "call_000_RemoveAt" })
            add(Sheets, byName, inv =>
                Behaviours.Done(() => Worksheets.RemoveAt(inv.Self!, Worksheets.IndexByName(inv.Self!, Str(inv, 0)))));

        add(ProtectedRanges.CollectionType, "call_000_Add", inv => Behaviours.Integer(
            ProtectedRanges.Add(inv.Self!, Str(inv, 0), Int(inv, 1), Int(inv, 2), Int(inv, 3), Int(inv, 4))));
        const string Range = ProtectedRanges.RangeType;
        add(Range, "call_000_AddArea", inv =>
            Behaviours.Done(() => ProtectedRanges.AddArea(inv.Self!, Int(inv, 0), Int(inv, 1), Int(inv, 2), Int(inv, 3))));
        add(Range, "call_000_GetAreas", inv => Behaviours.Object(ProtectedRanges.AreaArray(inv.Self!)));
        add(Range, "get_CellArea", inv => Behaviours.Object(ProtectedRanges.FirstArea(inv.Self!)));
    }

    // Arguments by position.
    static int Int(Invocation inv, int index) => (int)inv.Args.Value(index).Integer;

    static string? Str(Invocation inv, int index) => inv.Args.Value(index) is { Null: false } s ? s.Text : null;

    static RefObject? Obj(Invocation inv, int index) => inv.Args.Value(index).Object;

    // A member without a result.

    static Stored? CopySheet(Invocation inv)
    {
        Worksheets.CopyContent(inv.Self!, Obj(inv, 0) ?? throw new ArgumentNullException("sourceSheet"));
        return null;
    }

    static int CopyAt(RefObject collection, int index) =>
        Worksheets.AddCopy(collection, Worksheets.At(collection, index), null);

    // Copies of the source sheets under the destination names, pair by pair.
    static Stored? AddCopies(Invocation inv)
    {
        var sources = ArrayItems(inv.Args.Value(0)) ?? throw new ArgumentNullException("source");
        var names = ArrayItems(inv.Args.Value(1)) ?? throw new ArgumentNullException("destSheetNames");
        if (sources.Count != names.Count)
            throw new ArgumentException("The number of source sheets and of destination names differ.");
        for (int i = 0; i < sources.Count; ++i)
        {
            RefObject source = sources[i].Object ?? throw new ArgumentNullException("source");
            Worksheets.AddCopy(inv.Self!, source, names[i].Text);
        }
        return null;
    }

    // The elements of an array argument: read from a Python list or sequence,
    // or those of an array object; null for a null array.
    internal static List<Stored>? ArrayItems(Stored array)
    {
        if (array.Items is not null) return array.Items;
        if (array.Object?.State is not ArrayState state) return null;
        lock (state) return new List<Stored>(state.Items);
    }
}
