// The active sheet of a workbook: the index its worksheet collection's
// ActiveSheetIndex holds, the first sheet until one is set. The index is kept
// as set, whatever the sheets do since, but for a removal by index or name,
// which keeps the same sheet active as the spreadsheet application does (the
// sheet after a removed active one, or the last where it was the last), so
// that removing a sheet never leaves an index the save refuses; ActiveSheetName is the name of the
// sheet at that index (none where it names no sheet), and setting it sets the
// index of the sheet of that name, regardless of case. Files carry it as the
// sheet they open on: a save names one of the workbook's sheets, and a
// visible one, since no spreadsheet program opens a workbook on a hidden
// sheet (a hidden active sheet gives its place to the next visible sheet,
// else to the last visible one before it); an open takes the file's.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class ActiveSheet
{
    const string IndexProperty = "ActiveSheetIndex";

    static int Index(RefObject collection) => Bags.Get(collection, IndexProperty) is Stored v ? (int)v.Integer : 0;

    static void SetIndex(RefObject collection, int index) => Worksheets.Put(collection, IndexProperty, Behaviours.Integer(index));

    static string? Name(RefObject collection)
    {
        List<RefObject?> sheets = Worksheets.Sheets(collection);
        int index = Index(collection);
        return index >= 0 && index < sheets.Count && sheets[index] is RefObject sheet ? Worksheets.Name(sheet) : null;
    }

    // The index of the sheet a file of the workbook opens on, among the sheets
    // it saves; NotSupportedException where the active index names none.
    public static int ToSave(RefObject workbook)
    {
        RefObject collection = Worksheets.Of(workbook);
        List<RefObject?> sheets = Worksheets.Sheets(collection);
        List<RefObject> saved = sheets.OfType<RefObject>().ToList();
        int index = Index(collection);
        if (index < 0 || index >= sheets.Count || sheets[index] is null)
            throw new NotSupportedException(
                $"The workbook cannot be saved: its active sheet index {index} names none of its {saved.Count} worksheets.");
        int place = sheets.Take(index).Count(s => s is not null);
        bool Shown(int i) => SheetVisibility.Of(saved[i]) == SheetVisibility.Visible;
        for (int i = place; i < saved.Count; ++i)
            if (Shown(i)) return i;
        for (int i = place - 1; i >= 0; --i)
            if (Shown(i)) return i;
        return place;  // no sheet is shown (a file's): the file names the sheet as it is
    }

    // After the sheet at `index` was removed, leaving `count`: the active
    // sheet stays the one it was, or, where that was removed, the one in its
    // place (the last sheet where it was the last).
    public static void Removed(RefObject collection, int index, int count)
    {
        int active = Index(collection);
        if (active > index || (active == index && active >= count && count > 0)) SetIndex(collection, active - 1);
    }

    // A file's active sheet, one of the sheets it opened with.
    public static void Restore(RefObject workbook, int index) => SetIndex(Worksheets.Of(workbook), index);

    internal static void Register()
    {
        const string Sheets = Worksheets.CollectionType;
        Behaviours.Add(Sheets, "get_ActiveSheetName", inv => Behaviours.Str(Name(inv.This())));
        Behaviours.Add(Sheets, "set_ActiveSheetName", inv =>
            Behaviours.Done(() => SetIndex(inv.This(), Worksheets.IndexByName(inv.This(), inv.TextArg(0)))));
    }
}
