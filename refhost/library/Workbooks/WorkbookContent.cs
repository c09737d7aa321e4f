// A workbook's sheets and cells as the file formats see them, and back: each
// sheet with its name, the cells of its store that hold a value, a formula
// or a style, its tables and its layout. A cell's value keeps its kind as far
// as a file can carry it; a value no file holds (a handle, bytes, a time span)
// is refused rather than written as something else.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class WorkbookContent
{
    // The sheets of the workbook in order, with their cells; with their
    // formatting, and the cells that hold nothing else, when `formatting`.
    // A sheet's cells are taken from its store as a writer walks them.
    public static List<SheetContent> Of(RefObject workbook, bool formatting)
    {
        var sheets = new List<SheetContent>();
        foreach (RefObject? sheet in Worksheets.Sheets(Worksheets.Of(workbook)))
        {
            if (sheet is null) continue;
            string name = Worksheets.Name(sheet);
            var content = new SheetContent(name, CellsToSave(CellStore.Of(CellsOf(sheet)), formatting, name));
            content.Tables.AddRange(TableFiles.ContentsOf(sheet));
            SheetLayoutFiles.Fill(content.Layout, sheet);
            sheets.Add(content);
        }
        return sheets;
    }

    // The cells of the store a file holds, in row-major order, each read out
    // of its row as it is reached (no entry is made for it).
    static IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> CellsToSave(CellStore store, bool formatting, string sheet)
    {
        StylePool pool = StylePool.Of(store);
        foreach (CellSlot cell in store.StoredCells(c => c.HasData || (formatting && c.StyleId != StylePool.None)))
        {
            CellFormatting? format = formatting
                ? pool.Savable(StyledCells.Shown(store, cell), () => $"the cell {cell.Name} of the sheet '{OoxmlText.Shown(sheet)}'") : null;
            yield return new((cell.Row, cell.Column), ContentOf(cell) with { Format = format });
        }
    }

    // A new workbook of the file format holding the sheets (a file holds one at least).
    public static RefObject NewWorkbook(int fileFormat, IReadOnlyList<SheetContent> sheets) =>
        NewWorkbook(fileFormat, sheets.Select(s => s.Name).ToList(), (i, put) =>
        {
            foreach (((int row, int column), CellContent content) in sheets[i].Cells) put(row, column, content);
            return sheets[i];
        });

    // A new workbook of the file format with a sheet of each name (a file
    // holds one at least); `fill` puts the cells of the
    // sheet of an index into the sink it is given and returns the sheet's
    // tables and layout, so that a reader puts cells straight into the store.
    // The file's default font (`defaultFont`) is the font of the cells whose
    // formatting names none.
    public static RefObject NewWorkbook(int fileFormat, IReadOnlyList<string> names, Func<int, CellSink, SheetContent> fill,
                                        CellFormatting? defaultFont = null)
    {
        RefObject workbook = Worksheets.NewWorkbook(fileFormat);
        RefObject collection = Worksheets.Of(workbook);
        var distinct = new SheetNames.Distinct();
        HashSet<string> tableNames = TableModel.NameSet();
        var formats = new FileFormats(StylePool.Of(workbook), defaultFont);
        for (int i = 0; i < names.Count; ++i)
        {
            distinct.Add(names[i]);
            RefObject sheet = i == 0 ? Worksheets.At(collection, 0)
                : Worksheets.AddChecked(collection, names[i], Worksheets.Worksheet);
            if (i == 0) Worksheets.Rename(sheet, names[i]);
            CellStore store = CellStore.Of(CellsOf(sheet));
            SheetContent content = fill(i, (row, column, cell) => Put(store, row, column, cell, formats));
            TableFiles.Restore(sheet, content.Tables, tableNames);
            SheetLayoutFiles.Restore(sheet, content.Layout);
        }
        return workbook;
    }

    // Puts a file's cell into the store of a sheet being read, its formatting
    // a record of the pool of the formats read (none without them); nothing
    // (CellContent.Nothing) empties the place.
    public static void Put(CellStore store, int row, int column, CellContent content, FileFormats? formats = null)
    {
        if (content.IsNothing) store.Remove(row, column);
        else store.Put(row, column, ValueOf(content, integers: true), FormulaOf(content), formats?.IdOf(content.Format) ?? StylePool.None);
    }

    // The sheet's Cells, made as the property would make it.
    internal static RefObject CellsOf(RefObject sheet) => SheetCells.Cells(sheet);

    // The stored value of a file's cell. Numbers become doubles, or with
    // `integers` every whole number a double holds exactly in the 64-bit
    // range becomes the integer it is (an Int32 when it fits), -0.0 staying
    // a double; errors are their text, marked as errors.
    public static Value ValueOf(CellContent content, bool integers) => content.Kind switch
    {
        CellKind.Number when integers && IsWhole(content.Number) => content.Number is >= int.MinValue and <= int.MaxValue
            ? CellEntry.OfInt32((int)content.Number) : CellEntry.OfInt64((long)content.Number),
        CellKind.Number => CellEntry.OfDouble(content.Number),
        CellKind.Boolean => CellEntry.OfBool(content.Boolean),
        CellKind.DateTime => CellEntry.OfDateWord(CellEntry.WordOf(content.Date)),
        CellKind.Empty => Value.Null,
        CellKind.Error => ErrorValues.Of(content.Text ?? ""),
        _ => CellEntry.OfText(content.Text),
    };

    // 2**63, a double: the Int64 range lies from its negative up to below it.
    const double Int64Limit = 9223372036854775808.0;

    static bool IsWhole(double number) =>
        number == Math.Floor(number) && number >= -Int64Limit && number < Int64Limit && !(number == 0 && double.IsNegative(number));

    static string? FormulaOf(CellContent content) => content.Formula is null ? null : "=" + content.Formula;

    // What a file holds of a cell.
    static CellContent ContentOf(CellSlot entry)
    {
        Value v = entry.Content;
        CellContent content = v.Kind switch
        {
            ValueKind.Null => new CellContent(CellKind.Empty),
            ValueKind.String => ErrorValues.Is(v) ? CellContent.OfError(v.Text) : CellContent.OfText(v.Text),
            ValueKind.Bool => CellContent.OfBoolean(v.Boolean),
            ValueKind.Integer or ValueKind.Double => CellContent.OfNumber(entry.Number),
            ValueKind.Decimal => CellContent.OfNumber((double)CellEntry.DecimalOf(v.Decimal)),
            ValueKind.DateTime or ValueKind.DateTimeOffset => CellContent.OfDate(CellEntry.DateOf(v)),
            _ => throw new NotSupportedException(
                $"The value of cell {entry.Name} ({Variant.Describe(v)}) cannot be saved in a file."),
        };
        return entry.Formula is string f ? content with { Formula = f.StartsWith('=') ? f[1..] : f } : content;
    }
}
