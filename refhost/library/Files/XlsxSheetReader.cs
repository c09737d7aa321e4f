// A worksheet part read as a stream, element by element: its columns, its
// rows (their heights and hidden flags) and their cells, its merged cells
// and the ids of its table parts. No document of the part is built: each
// cell goes to the sink as it is read, and an element that holds nothing
// (an empty <c/>, a <row/> without attributes) costs nothing but its
// reading. Elements the library does not read are skipped, whatever their
// depth. A cell of a shared formula that comes before its group's formula
// goes to the sink once that is met (XlsxSharedFormulas).
using System.Collections.Generic;
using System.IO;
using System.Xml;
using DocumentFormat.OpenXml.Packaging;

namespace Varnox.Refhost;

static class XlsxSheetReader
{
    // The ids of the part's table parts, in the order it lists them.
    public static List<string> Read(WorksheetPart part, XlsxCellReader cells, CellSink sink, SheetLayout layout)
    {
        var tableIds = new List<string>();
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
                                                       reader.GetAttribute("customWidth"), reader.GetAttribute("hidden"), layout);
                    break;
                case "sheetFormatPr":
                    XlsxSheetLayout.ReadFormat(reader.GetAttribute("defaultRowHeight"), reader.GetAttribute("customHeight"),
                                               reader.GetAttribute("defaultColWidth"), layout);
                    break;
                case "sheetData":
                    var shared = new XlsxSharedFormulas(cells, sink);
                    foreach (string child in SpreadsheetXml.Children(reader))
                        if (child == "row") ReadRow(reader, cells, sink, shared, layout);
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

    static void ReadRow(XmlReader reader, XlsxCellReader cells, CellSink sink, XlsxSharedFormulas shared, SheetLayout layout)
    {
        if (reader.HasAttributes)
            XlsxSheetLayout.ReadRow(reader.GetAttribute("r"), reader.GetAttribute("ht"), reader.GetAttribute("hidden"), layout);
        foreach (string child in SpreadsheetXml.Children(reader))
            if (child == "c") ReadCell(reader, cells, sink, shared);
    }

    static void ReadCell(XmlReader reader, XlsxCellReader cells, CellSink sink, XlsxSharedFormulas shared)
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
        if (reference is null) return;  // every writer we read names its cells
        if (group is not null) shared.Read(group, reference, style, type, formula, value, inline);
        else if (cells.Read(reference, style, type, formula, value, inline) is CellContent content)
        {
            (int row, int column) = CellReference.Parse(reference);
            sink(row, column, content);
        }
    }
}
