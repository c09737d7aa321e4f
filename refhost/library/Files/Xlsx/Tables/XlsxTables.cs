// The table parts of an XLSX worksheet: one table definition part per table,
// named from the worksheet's tableParts, with its name and display name, its
// area, an auto-filter over its header and data rows (when it has a header
// row), its columns with their totals functions and labels, and its totals
// row. Table ids are unique in the workbook. Names, labels and formulas
// take the file escape; a table or column name is at most 255 characters
// in a file and a totals label at most 32767, escapes counted, and a
// longer one is refused. A totals formula has no such bound. The header
// cells a sheet's part holds are its tables' column names (WithHeaderNames),
// so that no file says one thing in its cells and another in its tables.
using System.Collections.Generic;
using System.Linq;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxTables
{
    // The most characters of a table or column name in a file, escapes counted.
    public const int MaxName = 255;

    // The most characters of a totals label in a file, escapes counted.
    const int MaxTotalsLabel = 32767;

    // Adds the tables to the worksheet part, and gives the tableParts
    // element its worksheet writes (null for none); `nextId` is the
    // workbook's next table id.
    public static TableParts? Write(WorksheetPart part, IReadOnlyList<TableContent> tables, ref uint nextId)
    {
        if (tables.Count == 0) return null;
        var parts = new TableParts { Count = (uint)tables.Count };
        foreach (TableContent content in tables)
        {
            var definition = part.AddNewPart<TableDefinitionPart>();
            definition.Table = TableOf(content, nextId++);
            parts.Append(new TablePart { Id = part.GetIdOfPart(definition) });
        }
        return parts;
    }

    static Table TableOf(TableContent content, uint id)
    {
        string name = OoxmlText.Escape(content.Name, MaxName, () => $"The table name '{OoxmlText.Shown(content.Name)}'");
        var table = new Table
        {
            Id = id, Name = name, DisplayName = name,
            Reference = CellReference.AreaName(content.FirstRow, content.FirstColumn, content.LastRow, content.LastColumn),
            TotalsRowShown = content.TotalsRow,
        };
        if (!content.HeaderRow) table.HeaderRowCount = 0;
        if (content.TotalsRow) table.TotalsRowCount = 1;
        if (content.HeaderRow)  // the filter covers the header and data rows, never the totals row
            table.Append(new AutoFilter
            {
                Reference = CellReference.AreaName(content.FirstRow, content.FirstColumn, content.LastRow - (content.TotalsRow ? 1 : 0), content.LastColumn),
            });
        var columns = new TableColumns { Count = (uint)content.Columns.Count };
        uint columnId = 1;
        foreach (TableColumnContent c in content.Columns)
        {
            var column = new TableColumn
            {
                Id = columnId++,
                Name = OoxmlText.Escape(c.Name, MaxName, () => $"The column name '{OoxmlText.Shown(c.Name)}' of the table '{OoxmlText.Shown(content.Name)}'"),
            };
            if (c.TotalsLabel is string label)
                column.TotalsRowLabel = OoxmlText.Escape(label, MaxTotalsLabel, () =>
                    $"The totals label '{OoxmlText.Shown(label)}' of the column '{OoxmlText.Shown(c.Name)}' of the table '{OoxmlText.Shown(content.Name)}'");
            if (c.TotalsFunction is not null) column.TotalsRowFunction = new TotalsRowFunctionValues(c.TotalsFunction);
            if (c.TotalsFormula is not null) column.Append(new TotalsRowFormula(OoxmlText.Escape(c.TotalsFormula)));
            columns.Append(column);
        }
        table.Append(columns);
        return table;
    }

    // The cells of a sheet, in row-major order, with each header cell of
    // its tables holding its column's name as text (no formula, its
    // formatting kept), and a header cell the cells lack put in its place.
    // Without header rows the cells pass as they are.
    public static IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> WithHeaderNames(
        IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> cells, IReadOnlyList<TableContent> tables)
    {
        List<((int Row, int Column) Place, string Name)> headers = tables.Where(t => t.HeaderRow)
            .SelectMany(t => t.Columns.Take(t.LastColumn - t.FirstColumn + 1).Select((c, k) => ((t.FirstRow, t.FirstColumn + k), c.Name)))
            .DistinctBy(h => h.Item1).OrderBy(h => h.Item1).ToList();
        return headers.Count == 0 ? cells : Merged(cells, headers);
    }

    static IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> Merged(
        IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> cells, List<((int Row, int Column) Place, string Name)> headers)
    {
        int next = 0;
        foreach (var (place, content) in cells)
        {
            for (; next < headers.Count && headers[next].Place.CompareTo(place) < 0; ++next)
                yield return new(headers[next].Place, CellContent.OfText(headers[next].Name));
            if (next < headers.Count && headers[next].Place == place)
                yield return new(place, CellContent.OfText(headers[next++].Name) with { Format = content.Format });
            else
                yield return new(place, content);
        }
        for (; next < headers.Count; ++next) yield return new(headers[next].Place, CellContent.OfText(headers[next].Name));
    }

    // The tables of a worksheet part, of the relationship ids its tableParts lists in order.
    public static List<TableContent> Read(WorksheetPart part, IEnumerable<string> ids)
    {
        var tables = new List<TableContent>();
        foreach (string rid in ids)
        {
            if (part.GetPartById(rid) is not TableDefinitionPart definition) continue;
            if (definition.Table is not Table table || table.Reference?.Value is not string area) continue;
            var content = new TableContent { Name = OoxmlText.Unescape(table.DisplayName?.Value ?? table.Name?.Value ?? "") };
            (content.FirstRow, content.FirstColumn, content.LastRow, content.LastColumn) = CellReference.ParseArea(area);
            var element = new PartElement(PartValues.NameOf(definition), "table");
            content.HeaderRow = (PartValues.UInt(table.HeaderRowCount?.InnerText, "headerRowCount", element) ?? 1) != 0;
            content.TotalsRow = (PartValues.UInt(table.TotalsRowCount?.InnerText, "totalsRowCount", element) ?? 0) != 0;
            foreach (TableColumn column in table.TableColumns?.Elements<TableColumn>() ?? [])
                content.Columns.Add(new TableColumnContent(
                    OoxmlText.Unescape(column.Name?.Value ?? ""), column.TotalsRowFunction?.InnerText,
                    Unescaped(column.TotalsRowLabel?.Value), Unescaped(column.TotalsRowFormula?.Text)));
            tables.Add(content);
        }
        return tables;
    }

    static string? Unescaped(string? text) => text is null ? null : OoxmlText.Unescape(text);
}
