// The import members of Varnox.Tabrix.Cells that put outside data into the
// store: arrays of strings, integers, doubles, objects and formulas from
// their first cell down a column or along a row, and CSV files and streams.
using System;
using System.Collections.Generic;
using System.IO;

namespace Varnox.Refhost;

static class ImportMembers
{
    const string T = "Varnox.Tabrix.Cells";

    // The elements of an array argument: the items read from a Python list
    // or sequence, or the elements of an array object.
    static List<Stored> Elements(Stored array)
    {
        if (array.Items is not null) return array.Items;
        if (array.Object?.State is ArrayState state)
            lock (state) return new List<Stored>(state.Items);
        throw new ArgumentNullException("array");
    }

    static Value ValueOf(Stored element) => element.Kind switch
    {
        StoredKind.Str => element.Null ? Value.Null : CellEntry.OfText(element.Text),
        StoredKind.Int32 => CellEntry.OfInt32((int)element.Integer),
        StoredKind.Double => CellEntry.OfDouble(element.Number),
        _ => element.Variant ?? Value.Null,
    };

    // Puts the elements from (row, column), down when vertical, else along
    // the row; `formulas` makes each text a formula.
    static Stored? Import(Invocation inv, int skip = 0, bool formulas = false)
    {
        CellStore store = CellStore.Of(inv.This());
        int row = inv.IntArg(1), column = inv.IntArg(2);
        bool vertical = inv.BoolArg(3);
        List<Stored> elements = Elements(inv.Args.Value(0));
        for (int i = 0, place = 0; i < elements.Count; ++i, place += 1 + skip)
        {
            int r = vertical ? row + place : row, c = vertical ? column : column + place;
            CellStore.CheckCell(r, c);
            Value value = ValueOf(elements[i]);
            if (formulas && value.Kind == ValueKind.String)
                store.Put(r, c, Value.Null, value.Text.StartsWith('=') ? value.Text : "=" + value.Text);
            else
                store.Put(r, c, value, null);
        }
        return null;
    }

    // A CSV file's or stream's cells from (first_row, first_column), read as
    // the text format says: text that reads as a number (or a boolean)
    // becomes one when it converts values, else every field is text.
    static Stored? ImportCsv(Invocation inv, TextFormat format, int firstRow, int firstColumn)
    {
        using Stream stream = Sources.Open(inv, 0, "file_name");
        SheetContent sheet = CsvFormat.Read(stream, "Sheet1", format);
        CellStore store = CellStore.Of(inv.This());
        foreach (var ((r, c), content) in sheet.Cells)
        {
            store.Put(firstRow + r, firstColumn + c, WorkbookContent.ValueOf(content, integers: false), null);
        }
        return null;
    }

    static TextFormat Splitting(Invocation inv)
    {
        string splitter = inv.TextArg(1) ?? ",";
        if (splitter.Length == 0) throw new ArgumentException("The splitter is empty.");
        return new TextFormat(splitter, ConvertValues: inv.BoolArg(2));
    }

    static TextFormat Options(Invocation inv) =>
        TextOptions.ToLoad(inv.ObjectArg(1) ?? throw new ArgumentNullException("options"), 1);

    internal static void Register()
    {
        Behaviours.Add(T, inv => Import(inv), "call_000_ImportArray", "call_001_ImportArray", "call_002_ImportArray",
                       "call_000_ImportObjectArray");
        Behaviours.Add(T, "call_001_ImportObjectArray", inv => Import(inv, skip: inv.IntArg(4)));
        Behaviours.Add(T, "call_000_ImportFormulaArray", inv => Import(inv, formulas: true));
        Behaviours.Add(T, inv => ImportCsv(inv, Splitting(inv), inv.IntArg(3), inv.IntArg(4)),
                       "call_000_ImportCSV", "call_001_ImportCSV");
        Behaviours.Add(T, inv => ImportCsv(inv, Options(inv), inv.IntArg(2), inv.IntArg(3)),
                       "call_002_ImportCSV", "call_003_ImportCSV");
    }
}
