// The source range of a pivot table: a block of a worksheet's cells named
// "A1:C20", "$A$1:$C$20" or "Sheet2!A1:C20" (a leading '=' allowed), whose
// first row holds the headers that name the table's fields.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class PivotSource
{
    PivotSource(RefObject sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
    {
        Sheet = sheet;
        FirstRow = firstRow;
        FirstColumn = firstColumn;
        LastRow = lastRow;
        LastColumn = lastColumn;
    }

    public readonly RefObject Sheet;
    public readonly int FirstRow, FirstColumn, LastRow, LastColumn;

    // The same block on another sheet.
    public PivotSource On(RefObject sheet) => new(sheet, FirstRow, FirstColumn, LastRow, LastColumn);

    // The block that `text` names, on the sheet it names or else on `sheet`;
    // ArgumentException for a text that names no block of headers and data.
    public static PivotSource Parse(RefObject sheet, string? text)
    {
        if (string.IsNullOrWhiteSpace(text)) throw new ArgumentException("The source data of a pivot table is empty.", "sourceData");
        string area = text.Trim().TrimStart('=');
        int bang = area.LastIndexOf('!');
        if (bang >= 0)
        {
            string sheetName = area[..bang].Trim('\'');
            sheet = Worksheets.Siblings(sheet).Find(s => s is not null && SheetNames.Same(Worksheets.Name(s), sheetName))
                    ?? throw new ArgumentException($"There is no worksheet named '{sheetName}'.", "sourceData");
            area = area[(bang + 1)..];
        }
        string[] ends = area.Replace("$", "").Split(':');
        if (ends.Length != 2) throw new ArgumentException($"'{text}' is not a range of cells.", "sourceData");
        try
        {
            (int r1, int c1) = CellReference.Parse(ends[0]);
            (int r2, int c2) = CellReference.Parse(ends[1]);
            if (r2 <= r1) throw new ArgumentException($"The range '{text}' holds no data below its headers.", "sourceData");
            return new PivotSource(sheet, r1, Math.Min(c1, c2), r2, Math.Max(c1, c2));
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, "sourceData");
        }
    }

    // The header texts of the block's columns, read from the cells now; an
    // empty header is refused, since it would name no field.
    public List<string> Headers()
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(Sheet));
        var headers = new List<string>();
        lock (store)
            for (int column = FirstColumn; column <= LastColumn; ++column)
            {
                string header = store.At(FirstRow, column)?.DisplayText ?? "";
                if (header.Length == 0)
                    throw new ArgumentException(
                        $"The header of column {CellReference.ColumnName(column)} of the pivot table's source is empty.");
                headers.Add(header);
            }
        return headers;
    }
}
