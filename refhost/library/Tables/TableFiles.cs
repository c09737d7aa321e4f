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

    // Places the tables a file holds on the sheet, in order.
    public static void Restore(RefObject sheet, IEnumerable<TableContent> contents)
    {
        RefObject collection = TableModel.CollectionOf(sheet);
        foreach (TableContent content in contents)
        {
            TableModel.CheckName(sheet, content.Name, null);
            ListObjectState table = TableModel.Place(sheet, content.Name,
                (content.FirstRow, content.FirstColumn, content.LastRow, content.LastColumn), content.HeaderRow, content.TotalsRow);
            var columns = new List<RefObject>();
            foreach (TableColumnContent c in content.Columns)
            {
                RefObject column = table.NewColumn(c.Name);
                int totals = System.Array.IndexOf(Functions, c.TotalsFunction);
                if (c.TotalsLabel is not null) TotalsCells.PutLabel(column, c.TotalsLabel);
                if (totals > 0) TotalsCells.PutCalculation(column, totals);
                if (c.TotalsFormula is not null) Worksheets.Put(column, CustomTotals, Behaviours.Str(c.TotalsFormula));
                columns.Add(column);
            }
            table.SetColumns(columns);
            TableModel.Append(collection, table);
        }
    }
}
