// The layout of an XLSX worksheet: the sheet's state in the workbook's sheet
// list (hidden, very hidden, or visible for any other state), its columns
// (cols: runs of columns alike in width and hidden flag), the height and
// hidden flag of its rows (ht with customHeight, hidden; a height that is no
// number says nothing) and its merged cells (mergeCells, whole rows or
// columns too). A column's width in the file counts the 5 pixels of padding
// around the 7-pixel digits of the standard font, which the width in
// characters leaves out; a column narrower than one character (12 pixels)
// counts its pixels as twelfths of a character instead, as the spreadsheet
// application shows it, so that the file's width is the column's pixels over
// 7 throughout. Since a file's width is at most 255, the widths of the last
// two paddings below 255 characters share the last padding of the file's
// range at half their scale, so that every width up to 255 characters fits
// and reads back. A sheet's standard sizes other than the defaults travel in
// its sheetFormatPr, along the same lines.
using System;
using System.Collections.Generic;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxSheetLayout
{
    // A column narrower than one character (12 pixels, a file width of
    // 12/7) has a file width of its pixels over 7 and is that many twelfths
    // of a character.
    const double DigitPixels = CellStore.DigitPixels, OneCharacterPixels = CellStore.OneCharacterPixels;
    const double Padding = CellStore.PaddingPixels / DigitPixels, OneCharacter = OneCharacterPixels / DigitPixels;
    const double MaxWidth = CellStore.MaxColumnWidth, MaxHeight = CellStore.MaxRowHeight;
    // Widths in characters above Band take the file's last padding at half scale.
    const double Band = MaxWidth - 2 * Padding;

    // The state of a hidden sheet in the workbook's sheet list (a visible one has none).
    public static void SetState(Sheet entry, SheetLayout layout)
    {
        if (layout.Visibility == SheetVisibility.Hidden) entry.State = SheetStateValues.Hidden;
        else if (layout.Visibility == SheetVisibility.VeryHidden) entry.State = SheetStateValues.VeryHidden;
    }

    static double FileWidth(double characters) =>
        characters <= 0 ? 0 : characters < 1 ? characters * OneCharacterPixels / DigitPixels
        : characters <= Band ? characters + Padding : Band + Padding + (characters - Band) / 2;

    static double Characters(double fileWidth) => Math.Min(StandardCharacters(fileWidth), MaxWidth);

    // A standard width may pass a column's most, along the same line. A
    // width reads to ten decimal places where that gives the file's width
    // back to the precision of a double (every width the library writes
    // does), else as it is, so that a file opened and saved keeps its widths.
    static double StandardCharacters(double fileWidth)
    {
        double characters = Math.Max(fileWidth < OneCharacter ? fileWidth * DigitPixels / OneCharacterPixels
            : fileWidth <= Band + Padding ? fileWidth - Padding : Band + 2 * (fileWidth - Band - Padding), 0);
        double rounded = Math.Round(characters, 10);
        return Math.Abs(FileWidth(rounded) - fileWidth) <= SameWidth * fileWidth ? rounded : characters;
    }

    // The difference between two file widths, relative to them, that a
    // double's last places make (a few units of the last place).
    const double SameWidth = 1e-15;

    // The sheetFormatPr element of the standard sizes, where they are not
    // the defaults, before the columns. A file always names the default row
    // height; customHeight marks it as set rather than the natural height of
    // the default font, which is how it is read.
    public static void WriteFormat(OpenXmlWriter writer, SheetLayout layout)
    {
        bool height = layout.StandardHeight != CellStore.DefaultStandardHeight, width = layout.StandardWidth != CellStore.DefaultStandardWidth;
        if (!height && !width) return;
        var format = new SheetFormatProperties { DefaultRowHeight = layout.StandardHeight };
        if (height) format.CustomHeight = true;
        if (width) format.DefaultColumnWidth = FileWidth(layout.StandardWidth);
        writer.WriteElement(format);
    }

    // A sheetFormatPr element, from the texts of its defaultRowHeight,
    // customHeight and defaultColWidth attributes.
    public static void ReadFormat(string? rowHeight, string? customHeight, string? columnWidth, SheetLayout layout, string part)
    {
        var format = new PartElement(part, "sheetFormatPr");
        if (PartValues.Bool(customHeight, "customHeight", format) == true &&
            PartValues.Double(rowHeight, "defaultRowHeight", format) is double h && double.IsFinite(h))
            layout.StandardHeight = Math.Max(h, 0);
        if (PartValues.Double(columnWidth, "defaultColWidth", format) is double w && double.IsFinite(w)) layout.StandardWidth = StandardCharacters(w);
    }

    // The cols element of the layout, before the sheet data.
    public static void WriteColumns(OpenXmlWriter writer, SheetLayout layout)
    {
        if (ColumnsOf(layout) is Columns columns) writer.WriteElement(columns);
    }

    // The mergeCells element of the layout, after the sheet data.
    public static void WriteMerges(OpenXmlWriter writer, SheetLayout layout)
    {
        if (layout.MergedAreas.Count == 0) return;
        writer.WriteStartElement(new MergeCells(), [new OpenXmlAttribute("count", "", new UInt32Value((uint)layout.MergedAreas.Count).InnerText)]);
        foreach (Area a in layout.MergedAreas)
            writer.WriteElement(new MergeCell { Reference = CellReference.AreaName(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn) });
        writer.WriteEndElement();
    }

    // One col element per run of neighbouring columns of the same width and
    // hidden flag; a hidden column without a width of its own keeps the
    // standard one for when it is shown again. The columns are taken a
    // stretch at a time, between the ends of the layout's runs.
    static Columns? ColumnsOf(SheetLayout layout)
    {
        var bounds = new SortedSet<int>();
        foreach (ColumnRuns runs in new[] { layout.ColumnWidths, layout.HiddenColumns })
            foreach (var (first, last, _) in runs.Runs) bounds.UnionWith([first, last + 1]);
        if (bounds.Count == 0) return null;
        var columns = new Columns();
        Column? run = null;
        int? start = null;
        foreach (int bound in bounds)
        {
            // Each stretch from one bound to the next is alike throughout; one between runs sets nothing.
            if (start is int index && Stretch(layout, index) is var (custom, width, hidden) && (custom || hidden))
            {
                // A standard width wider than a column can be is the sheet's own
                // (sheetFormatPr carries it): a hidden column then names no width.
                double? fileWidth = custom || layout.StandardWidth <= MaxWidth ? FileWidth(custom ? width : layout.StandardWidth) : null;
                if (run is not null && run.Max!.Value == (uint)index && run.Width?.Value == fileWidth &&
                    (run.Hidden?.Value ?? false) == hidden && (run.CustomWidth?.Value ?? false) == custom)
                    run.Max = (uint)bound;
                else
                {
                    run = new Column { Min = (uint)(index + 1), Max = (uint)bound };
                    if (fileWidth is double w) run.Width = w;
                    if (custom) run.CustomWidth = true;
                    if (hidden) run.Hidden = true;
                    columns.Append(run);
                }
            }
            start = bound;
        }
        return columns;
    }

    // The rows whose element carries a height or a hidden flag, in order:
    // each is written, whether it holds cells or not.
    public static IEnumerable<int> LaidOutRows(SheetLayout layout)
    {
        var indices = new SortedSet<int>(layout.RowHeights.Keys);
        indices.UnionWith(layout.HiddenRows);
        return indices;
    }

    // The attributes of the element of a row that the layout sets: its height and hidden flag.
    public static void RowAttributes(int index, SheetLayout layout, List<OpenXmlAttribute> attributes)
    {
        bool custom = layout.RowHeights.TryGetValue(index, out double height);
        if (custom) attributes.Add(new OpenXmlAttribute("ht", "", new DoubleValue(height).InnerText));
        if (layout.HiddenRows.Contains(index)) attributes.Add(new OpenXmlAttribute("hidden", "", new BooleanValue(true).InnerText));
        if (custom) attributes.Add(new OpenXmlAttribute("customHeight", "", new BooleanValue(true).InnerText));
    }

    // The state of a sheet of the workbook's sheet list.
    public static void ReadState(Sheet entry, SheetLayout layout) => layout.Visibility = VisibilityOf(entry);

    // The visibility a sheet's entry in the workbook's sheet list gives it:
    // hidden or very hidden as its state says, and visible for any other
    // state (visible, none, or one the schema does not name, such as "show").
    public static int VisibilityOf(Sheet entry) => entry.State?.InnerText switch
    {
        "hidden" => SheetVisibility.Hidden,
        "veryHidden" => SheetVisibility.VeryHidden,
        _ => SheetVisibility.Visible,
    };

    // Whether a column has a width of its own (and which), and whether it is hidden.
    static (bool Custom, double Width, bool Hidden) Stretch(SheetLayout layout, int column) =>
        (layout.ColumnWidths.TryGetValue(column, out double width), width, layout.HiddenColumns.Contains(column));

    // A col element, from the texts of its min, max, width, customWidth and
    // hidden attributes: its span of columns takes its width (the last
    // element over a column sets its width) and is hidden if it says so (any
    // element hides). It costs the same whatever the span.
    public static void ReadColumn(string? min, string? max, string? width, string? customWidth, string? hidden, SheetLayout layout,
                                  string part)
    {
        var col = new PartElement(part, "col");
        int first = (int)Math.Max(1, PartValues.UInt(min, "min", col) ?? 1) - 1;
        int last = (int)Math.Min(CellReference.MaxColumns, PartValues.UInt(max, "max", col) ?? 0) - 1;
        if (first > last) return;
        // A column that only keeps the standard width (a hidden one) has no width of its own.
        if (PartValues.Double(width, "width", col) is double w && double.IsFinite(w) &&
            (PartValues.Bool(customWidth, "customWidth", col) == true || StandardCharacters(w) != layout.StandardWidth))
            layout.ColumnWidths.Set(first, last, Characters(w));
        if (PartValues.Bool(hidden, "hidden", col) == true) layout.HiddenColumns.Set(first, last, ColumnRuns.On);
    }

    // The texts of the ht and hidden attributes of a row element of the row
    // of the index (from 0), which its r names or its place implies. A row
    // listed again takes what its later element gives: a height, or a
    // hidden flag either way. A height that is no number says nothing, as an
    // empty one: the row keeps its height (the standard one where no element
    // gives it one).
    public static void ReadRow(int index, string? ht, string? hidden, SheetLayout layout, string part)
    {
        if (ht is not null && PartValues.IsDouble(ht, out double height) && double.IsFinite(height))
            layout.RowHeights[index] = Math.Clamp(height, 0, MaxHeight);
        bool? flag = PartValues.Bool(hidden, "hidden", new PartElement(part, "row", index));
        if (flag == true) layout.HiddenRows.Add(index);
        else if (flag == false && layout.HiddenRows.Count > 0) layout.HiddenRows.Remove(index);
    }

    // A mergeCell element, from the text of its ref attribute: an area, or
    // whole rows ("2:4") or columns ("B:D") written alone.
    public static void ReadMerge(string? reference, SheetLayout layout)
    {
        if (reference is null) return;
        var (firstRow, firstColumn, lastRow, lastColumn) = CellReference.ParseAreaOrLines(reference);
        layout.MergedAreas.Add(new Area(firstRow, firstColumn, lastRow, lastColumn));
    }
}
