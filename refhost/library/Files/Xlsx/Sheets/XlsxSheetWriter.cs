// A worksheet part written as a stream, element by element, straight from
// the sheet's cells as they come in row-major order: its view where it is
// the selected tab, its columns, its rows (with the heights and hidden
// flags of the layout, and the rows that hold only those), its cells (its
// tables' header cells holding their column names), its merged cells and
// its table parts. A cell's strings go to the shared string table, its
// formatting to the styles.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxSheetWriter
{
    // The number format of dates without one of their own: the built-in date and time.
    const int DateFormat = 22;

    // The elements the writer starts, of which only the names are written;
    // each write has its own, as the SDK's elements are not shared.
    sealed class Elements
    {
        public readonly Row Row = new();
        public readonly Cell Cell = new();
        public readonly CellFormula Formula = new();
        public readonly CellValue Value = new();
        public readonly List<OpenXmlAttribute> Attributes = new(4);
    }

    public static void Write(Stream part, SheetContent sheet, bool selected, TableParts? tables, XlsxSharedStrings shared,
                             XlsxStyles styles, bool date1904)
    {
        using OpenXmlWriter writer = OpenXmlWriter.Create(part, new UTF8Encoding(false));
        writer.WriteStartDocument();
        writer.WriteStartElement(new Worksheet());
        if (selected) XlsxBookViews.WriteSelected(writer);
        XlsxSheetLayout.WriteFormat(writer, sheet.Layout);
        XlsxSheetLayout.WriteColumns(writer, sheet.Layout);
        writer.WriteStartElement(new SheetData());
        WriteRows(writer, sheet, shared, styles, date1904);
        writer.WriteEndElement();
        XlsxSheetLayout.WriteMerges(writer, sheet.Layout);
        if (tables is not null) writer.WriteElement(tables);
        writer.WriteEndElement();
    }

    // The rows in order: those of the cells, each with its layout, and those
    // the layout alone sets between and after them.
    static void WriteRows(OpenXmlWriter writer, SheetContent sheet, XlsxSharedStrings shared, XlsxStyles styles, bool date1904)
    {
        var elements = new Elements();
        using IEnumerator<int> laidOut = XlsxSheetLayout.LaidOutRows(sheet.Layout).GetEnumerator();
        bool more = laidOut.MoveNext();
        int open = -1;
        (int Row, int Column) last = (-1, -1);
        foreach (((int row, int column), CellContent content) in XlsxTables.WithHeaderNames(sheet.Cells, sheet.Tables))
        {
            if (content.IsNothing) continue;
            if ((row, column).CompareTo(last) <= 0)
                throw new InvalidOperationException($"The cells of the sheet '{sheet.Name}' changed while it was being saved.");
            last = (row, column);
            if (row != open)
            {
                if (open >= 0) writer.WriteEndElement();
                for (; more && laidOut.Current < row; more = laidOut.MoveNext()) WriteRow(writer, laidOut.Current, sheet.Layout, elements, end: true);
                if (more && laidOut.Current == row) more = laidOut.MoveNext();
                WriteRow(writer, row, sheet.Layout, elements, end: false);
                open = row;
            }
            WriteCell(writer, row, column, content, shared, styles, date1904, elements);
        }
        if (open >= 0) writer.WriteEndElement();
        for (; more; more = laidOut.MoveNext()) WriteRow(writer, laidOut.Current, sheet.Layout, elements, end: true);
    }

    static void WriteRow(OpenXmlWriter writer, int row, SheetLayout layout, Elements elements, bool end)
    {
        List<OpenXmlAttribute> attributes = elements.Attributes;
        attributes.Clear();
        attributes.Add(new OpenXmlAttribute("r", "", Number(row + 1)));
        XlsxSheetLayout.RowAttributes(row, layout, attributes);
        writer.WriteStartElement(elements.Row, attributes);
        if (end) writer.WriteEndElement();
    }

    static void WriteCell(OpenXmlWriter writer, int row, int column, CellContent content, XlsxSharedStrings shared, XlsxStyles styles,
                          bool date1904, Elements elements)
    {
        List<OpenXmlAttribute> attributes = elements.Attributes;
        attributes.Clear();
        attributes.Add(new OpenXmlAttribute("r", "", CellReference.Name(row, column)));
        int dated = content.Kind == CellKind.DateTime ? SerialDates.IsTimeOfDay(content.Date) ? DateFormats.TimeFormat : DateFormat : 0;
        if (styles.Index(content.Format ?? CellFormatting.None, dated) is uint style and not 0)
            attributes.Add(new OpenXmlAttribute("s", "", Number(style)));
        (string? type, string? value) = content.Kind switch
        {
            CellKind.Text when content.Formula is null => ("s", shared.Index(content.Text ?? "")),
            CellKind.Text => ("str", OoxmlText.Escape(content.Text ?? "")),  // a formula's string result stands in the cell
            CellKind.Number => (null, new CellValue(content.Number).Text),
            CellKind.Boolean => ("b", content.Boolean ? "1" : "0"),
            CellKind.DateTime => (null, new CellValue(SerialDates.ToSerial(content.Date, date1904)).Text),
            CellKind.Error => ("e", content.Text ?? "#N/A"),
            _ => (null, null),
        };
        if (type is not null) attributes.Add(new OpenXmlAttribute("t", "", type));
        writer.WriteStartElement(elements.Cell, attributes);
        if (content.Formula is not null) WriteText(writer, elements.Formula, OoxmlText.Escape(content.Formula));
        if (value is not null) WriteText(writer, elements.Value, value);
        writer.WriteEndElement();
    }

    static void WriteText(OpenXmlWriter writer, OpenXmlElement element, string text)
    {
        writer.WriteStartElement(element);
        writer.WriteString(text);
        writer.WriteEndElement();
    }

    static string Number(long n) => n.ToString(System.Globalization.CultureInfo.InvariantCulture);
}
