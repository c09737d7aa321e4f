// The tables of a sheet as files hold them, and back: a table's name, area,
// header and totals rows, and its columns with their totals functions,
// labels and custom totals formulas.
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class TableFiles
{
    // The bag property of a column's custom totals-row formula.
    public const string CustomTotals = "CustomTotalsRowFormula";

    // The file's totals function of each TotalsCalculation value (NONE = 0
    // has none; CUSTOM = 9 stands for the column's own formula).
    static readonly string?[] Functions = { null, "average", "count", "countNums", "max", "min", "sum", "stdDev", "var", "custom" };
    public const int Custom = 9;

    public static List<TableContent> ContentsOf(RefObject sheet) => TableModel.OfSheet(sheet).Select(ContentOf).ToList();

    static TableContent ContentOf(ListObjectState table)
    {
        var content = new TableContent
        {
            Name = TableModel.Name(table.Table),
            FirstRow = table.StartRow, FirstColumn = table.StartColumn, LastRow = table.EndRow, LastColumn = table.EndColumn,
            HeaderRow = table.HeaderRow, TotalsRow = table.TotalsRow,
        };
        foreach (RefObject column in table.Columns)
        {
            int totals = TotalsCells.CalculationOf(column);
            string? formula = Bags.Get(column, CustomTotals) is { Null: false, Text.Length: > 0 } f ? f.Text : null;
            // A totals cell shows one thing: a custom function leaves no room for a label.
            string? label = totals != Custom && Bags.Get(column, "TotalsRowLabel") is { Null: false } l ? l.Text : null;
            content.Columns.Add(new TableColumnContent(
                Worksheets.Name(column), totals >= 0 && totals < Functions.Length ? Functions[totals] : null, label, formula));
        }
        return content;
    }

    // Places the tables a file holds on the sheet (whose cells are read
    // already), in order; `taken` holds the names of the workbook's tables
    // placed before (TableModel.NameSet), and gains these. A table has a
    // column for each column of its area, the file's columns in order (those
    // past its area dropped, those it lacks made). Where the header cells
    // and the file's column names disagree the cells win, as the spreadsheet
    // application repairs such a file: a column is named by its header
    // cell's text, by the file's name where that cell is empty, and as an
    // emptied header cell is where both are; repeated names get numbers.
    public static void Restore(RefObject sheet, IEnumerable<TableContent> contents, HashSet<string> taken)
    {
        RefObject collection = TableModel.CollectionOf(sheet);
        foreach (TableContent content in contents)
        {
            TableModel.CheckValid(content.Name);
            if (!taken.Add(content.Name)) throw TableModel.Taken(content.Name);
            ListObjectState table = TableModel.Place(sheet, content.Name,
                (content.FirstRow, content.FirstColumn, content.LastRow, content.LastColumn), content.HeaderRow, content.TotalsRow);
            List<string>? cells = content.HeaderRow ? table.HeaderTexts() : null;
            var columns = new List<RefObject>();
            var names = new List<string?>();
            for (int k = 0; k <= content.LastColumn - content.FirstColumn; ++k)
            {
                TableColumnContent? c = k < content.Columns.Count ? content.Columns[k] : null;
                columns.Add(c is null ? table.NewColumn("") : ColumnOf(table, c));
                names.Add(cells is not null && cells[k].Length > 0 ? cells[k] : c?.Name);
            }
            table.SetNamedColumns(columns, names);
            TableModel.Append(collection, table);
        }
    }

    // A new column of the table with what the file holds of it.
    static RefObject ColumnOf(ListObjectState table, TableColumnContent c)
    {
        RefObject column = table.NewColumn(c.Name);
        int totals = System.Array.IndexOf(Functions, c.TotalsFunction);
        if (c.TotalsLabel is not null) TotalsCells.PutLabel(column, c.TotalsLabel);
        if (totals > 0) TotalsCells.PutCalculation(column, totals);
        if (c.TotalsFormula is not null) Worksheets.Put(column, CustomTotals, Behaviours.Str(c.TotalsFormula));
        return column;
    }
}
