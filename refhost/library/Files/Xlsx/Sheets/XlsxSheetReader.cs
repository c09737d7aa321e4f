// A worksheet part read as a stream, element by element: its columns, its
// rows (their heights and hidden flags) and their cells, its merged cells
// and the ids of its table parts. No document of the part is built: each
// cell goes to the sink as it is read, and an element that holds nothing
// (an empty <c/>, a <row/> without attributes) costs nothing but its
// reading. Elements the library does not read are skipped, whatever their
// depth. Rows and cells go to their places in whatever order the part lists
// them (SheetPositions); a cell whose place may be one listed before first
// empties it (CellContent.Nothing), so that the later cell replaces the
// earlier, and a row listed again takes the height and hidden flag its later
// element gives.
// A cell of a shared formula that comes before its group's formula goes to
// the sink once that is met (XlsxSharedFormulas).
using System.Collections.Generic;
using System.IO;
using System.Xml;
using DocumentFormat.OpenXml.Packaging;

namespace Varnox.Refhost;

static class XlsxSheetReader
{
    // The ids of the part's table parts, in the order it lists them.
    public static List<string> Read(WorksheetPart part, string sheet, XlsxCellReader cells, CellSink sink, SheetLayout layout)
    {
        var tableIds = new List<string>();
        var at = new SheetPositions(sheet, PartValues.NameOf(part));
        using Stream stream = part.GetStream(FileMode.Open, FileAccess.Read);
        using XmlReader reader = SpreadsheetXml.Reader(stream);
        if (reader.MoveToContent() != XmlNodeType.Element) return tableIds;
        foreach (string element in SpreadsheetXml.Children(reader))
        {
            switch (element)
            {
                case "cols":
                    foreach (string child in SpreadsheetXml.Children(reader))
                        if (child == "col")
                            XlsxSheetLayout.ReadColumn(reader.GetAttribute("min"), reader.GetAttribute("max"), reader.GetAttribute("width"),
                                                       reader.GetAttribute("customWidth"), reader.GetAttribute("hidden"), layout, at.Part);
                    break;
                case "sheetFormatPr":
                    XlsxSheetLayout.ReadFormat(reader.GetAttribute("defaultRowHeight"), reader.GetAttribute("customHeight"),
                                               reader.GetAttribute("defaultColWidth"), layout, at.Part);
                    break;
                case "sheetData":
                    var shared = new XlsxSharedFormulas(cells, sink);
                    foreach (string child in SpreadsheetXml.Children(reader))
                        if (child == "row") ReadRow(reader, cells, sink, shared, layout, at);
                    shared.Finish();
                    break;
                case "mergeCells":
                    foreach (string child in SpreadsheetXml.Children(reader))
                        if (child == "mergeCell") XlsxSheetLayout.ReadMerge(reader.GetAttribute("ref"), layout);
                    break;
                case "tableParts":
                    foreach (string child in SpreadsheetXml.Children(reader))
                        if (child == "tablePart" && SpreadsheetXml.RelationshipId(reader) is string id) tableIds.Add(id);
                    break;
            }
        }
        return tableIds;
    }

    // A row element: its place (a row without r is the row after the one
    // before it), the height and hidden flag it gives that place, and its cells.
    static void ReadRow(XmlReader reader, XlsxCellReader cells, CellSink sink, XlsxSharedFormulas shared, SheetLayout layout,
                        SheetPositions at)
    {
        int row = at.NextRow(reader.HasAttributes ? reader.GetAttribute("r") : null);
        if (reader.HasAttributes) XlsxSheetLayout.ReadRow(row, reader.GetAttribute("ht"), reader.GetAttribute("hidden"), layout, at.Part);
        foreach (string child in SpreadsheetXml.Children(reader))
            if (child == "c") ReadCell(reader, cells, sink, shared, at);
    }

    static void ReadCell(XmlReader reader, XlsxCellReader cells, CellSink sink, XlsxSharedFormulas shared, SheetPositions at)
    {
        string? reference = reader.GetAttribute("r"), style = reader.GetAttribute("s"), type = reader.GetAttribute("t");
        string? formula = null, value = null, inline = null, group = null;
        foreach (string child in SpreadsheetXml.Children(reader))
        {
            switch (child)
            {
                case "f":
                    // An empty formula is the formula "=" itself, but for the
                    // empty <f t="shared" si="N"/> of a cell that shares the
                    // formula of group N.
                    string? kind = reader.GetAttribute("t");
                    if (kind == "shared") group = reader.GetAttribute("si");
                    string text = SpreadsheetXml.Text(reader);
                    formula = text.Length > 0 || kind is null ? text : null;
                    break;
                case "v":
                    value = SpreadsheetXml.Text(reader);
                    break;
                case "is":
                    inline = SpreadsheetXml.TextsOf(reader);
                    break;
            }
        }
        at.NextCell(reference);
        if (at.Revisits)
        {
            // A later cell of a place replaces what the place held.
            sink(at.CellRow, at.CellColumn, CellContent.Nothing);
            shared.Replaced(at.CellRow, at.CellColumn);
        }
        if (group is not null) shared.Read(group, at.Place, style, type, formula, value, inline);
        else if (cells.Read(at.Place, style, type, formula, value, inline) is CellContent content)
            sink(at.CellRow, at.CellColumn, content);
    }
}
