// The areas a formula refers to, as ReferredArea objects: those of a cell's
// formula (Cell.GetPrecedents, a ReferredAreaCollection) and of a defined
// name's reference (Name.GetReferredAreas, an array). An area keeps its
// bounds and the sheet the formula names (none when it names no sheet).
using System;
using System.Collections.Generic;
using System.Text;
using System.Text.RegularExpressions;

namespace Varnox.Refhost;

static class ReferredAreas
{
    const string AreaType = "Varnox.Tabrix.ReferredArea";
    const string CollectionType = "Varnox.Tabrix.ReferredAreaCollection";

    // [sheet!]cell[:cell], where a cell is no part of a longer word or a function name.
    static readonly Regex Reference = new(
        @"(?<![\w.$'])(?:(?<sheet>'(?:[^']|'')+'|[A-Za-z_][\w.]*)!)?(?<first>\$?[A-Za-z]{1,3}\$?[0-9]{1,7})" +
        @"(?::(?<last>\$?[A-Za-z]{1,3}\$?[0-9]{1,7}))?(?![\w.(!])");

    // The areas of the formula, in the order it names them; texts in double quotes are skipped.
    static List<RefObject> Of(string? formula)
    {
        var areas = new List<RefObject>();
        if (formula is null) return areas;
        foreach (Match m in Reference.Matches(WithoutTexts(formula)))
        {
            if (!Cell(m.Groups["first"].Value, out var first)) continue;
            var last = first;
            if (m.Groups["last"].Success && !Cell(m.Groups["last"].Value, out last)) continue;
            var area = new RefObject(AreaType, false);
            Owned.Put(area, "StartRow", Behaviours.Integer(Math.Min(first.Row, last.Row)));
            Owned.Put(area, "StartColumn", Behaviours.Integer(Math.Min(first.Column, last.Column)));
            Owned.Put(area, "EndRow", Behaviours.Integer(Math.Max(first.Row, last.Row)));
            Owned.Put(area, "EndColumn", Behaviours.Integer(Math.Max(first.Column, last.Column)));
            Owned.Put(area, "IsArea", Behaviours.Bool(first != last));
            if (m.Groups["sheet"].Success) Owned.Put(area, "SheetName", Behaviours.Str(SheetName(m.Groups["sheet"].Value)));
            areas.Add(area);
        }
        return areas;
    }

    static bool Cell(string text, out (int Row, int Column) cell)
    {
        try
        {
            cell = CellReference.Parse(text.Replace("$", "", StringComparison.Ordinal));
            return true;
        }
        catch (FormatException)
        {
            cell = default;
            return false;
        }
    }

    static string SheetName(string quoted) =>
        quoted.StartsWith('\'') ? quoted[1..^1].Replace("''", "'", StringComparison.Ordinal) : quoted;

    // The formula with the contents of its "texts" blanked out.
    static string WithoutTexts(string formula)
    {
        var result = new StringBuilder(formula);
        bool inText = false;
        for (int i = 0; i < result.Length; ++i)
        {
            if (result[i] == '"') inText = !inText;
            else if (inText) result[i] = ' ';
        }
        return result.ToString();
    }

    static RefObject? Collection(string? formula)
    {
        List<RefObject> areas = Of(formula);
        if (areas.Count == 0) return null;
        var collection = new RefObject(CollectionType, false);
        foreach (RefObject area in areas) Owned.Append(collection, area);
        return collection;
    }

    static RefObject Array(string? formula)
    {
        RefObject array = Catalog.Array_014B3EDB.NewObject();
        var state = (ArrayState)array.State!;
        foreach (RefObject area in Of(formula)) state.Items.Add(Behaviours.Object(area));
        return array;
    }

    internal static void Register()
    {
        Behaviours.Add(CellStore.CellType, "call_000_GetPrecedents", inv =>
        {
            CellEntry e = CellStore.EntryOf(inv.This());
            string? formula;
            lock (e.Store) formula = e.Formula;
            return Behaviours.Object(Collection(formula));
        });
        Behaviours.Add(DefinedNames.NameType, "call_000_GetReferredAreas", inv =>
            Behaviours.Object(Array(Owned.Text(inv.This(), "RefersTo"))));
    }
}
