// The layout of an XLSX worksheet: the sheet's state in the workbook's sheet
// list, its columns (cols: runs of columns alike in width and hidden flag),
// the height and hidden flag of its rows (ht with customHeight, hidden) and
// its merged cells (mergeCells). A column's width in the file counts the
// 5 pixels of padding around the 7-pixel digits of the standard font, which
// the width in characters leaves out; since a file's width is at most 255,
// the widths of the last two paddings below 255 characters share the last
// padding of the file's range at half their scale, so that every width up
// to 255 characters fits and reads back. A sheet's standard sizes other
// than the defaults travel in its sheetFormatPr.
using System;
using System.Collections.Generic;
using System.Linq;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxSheetLayout
{
    const double Padding = 5.0 / 7;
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
        characters <= 0 ? 0 : characters <= Band ? characters + Padding : Band + Padding + (characters - Band) / 2;

    static double Characters(double fileWidth) => Math.Min(StandardCharacters(fileWidth), MaxWidth);

    // A standard width may pass a column's most, along the same line.
    static double StandardCharacters(double fileWidth)
    {
        double characters = fileWidth <= Band + Padding ? fileWidth - Padding : Band + 2 * (fileWidth - Band - Padding);
        return Math.Max(Math.Round(characters, 10), 0);
    }

    // Adds the layout to a worksheet whose sheet data is written.
    public static void Write(Worksheet worksheet, SheetLayout layout)
    {
        SheetData data = worksheet.GetFirstChild<SheetData>()!;
        if (ColumnsOf(layout) is Columns columns) worksheet.InsertBefore(columns, data);
        if (FormatOf(layout) is SheetFormatProperties format) worksheet.InsertBefore(format, worksheet.FirstChild);
        WriteRows(data, layout);
        if (layout.MergedAreas.Count > 0)
        {
            var merged = new MergeCells { Count = (uint)layout.MergedAreas.Count };
            foreach (Area a in layout.MergedAreas)
                merged.Append(new MergeCell { Reference = CellReference.AreaName(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn) });
            worksheet.InsertAfter(merged, data);
        }
    }

    // The standard sizes, where they are not the defaults. A file always
    // names the default row height; customHeight marks it as set rather than
    // the natural height of the default font, which is how it is read.
    static SheetFormatProperties? FormatOf(SheetLayout layout)
    {
        bool height = layout.StandardHeight != CellStore.DefaultStandardHeight, width = layout.StandardWidth != CellStore.DefaultStandardWidth;
        if (!height && !width) return null;
        var format = new SheetFormatProperties { DefaultRowHeight = layout.StandardHeight };
        if (height) format.CustomHeight = true;
        if (width) format.DefaultColumnWidth = FileWidth(layout.StandardWidth);
        return format;
    }

    // One col element per run of neighbouring columns of the same width and
    // hidden flag; a hidden column without a width of its own keeps the
    // standard one for when it is shown again.
    static Columns? ColumnsOf(SheetLayout layout)
    {
        var indices = new SortedSet<int>(layout.ColumnWidths.Keys);
        indices.UnionWith(layout.HiddenColumns);
        if (indices.Count == 0) return null;
        var columns = new Columns();
        Column? run = null;
        int last = -2;
        foreach (int index in indices)
        {
            bool custom = layout.ColumnWidths.TryGetValue(index, out double width);
            bool hidden = layout.HiddenColumns.Contains(index);
            // A standard width wider than a column can be is the sheet's own
            // (sheetFormatPr carries it): a hidden column then names no width.
            double? fileWidth = custom || layout.StandardWidth <= MaxWidth ? FileWidth(custom ? width : layout.StandardWidth) : null;
            if (run is not null && index == last + 1 && run.Width?.Value == fileWidth &&
                (run.Hidden?.Value ?? false) == hidden && (run.CustomWidth?.Value ?? false) == custom)
                run.Max = (uint)(index + 1);
            else
            {
                run = new Column { Min = (uint)(index + 1), Max = (uint)(index + 1) };
                if (fileWidth is double w) run.Width = w;
                if (custom) run.CustomWidth = true;
                if (hidden) run.Hidden = true;
                columns.Append(run);
            }
            last = index;
        }
        return columns;
    }

    // Sets the heights and hidden flags on the rows, adding the rows that hold no cells.
    static void WriteRows(SheetData data, SheetLayout layout)
    {
        var indices = new SortedSet<int>(layout.RowHeights.Keys);
        indices.UnionWith(layout.HiddenRows);
        if (indices.Count == 0) return;
        var rows = data.Elements<Row>().ToDictionary(r => (int)r.RowIndex!.Value - 1);
        bool added = false;
        foreach (int index in indices)
        {
            if (!rows.TryGetValue(index, out Row? row))
            {
                rows[index] = row = new Row { RowIndex = (uint)(index + 1) };
                added = true;
            }
            if (layout.RowHeights.TryGetValue(index, out double height)) (row.Height, row.CustomHeight) = (height, true);
            if (layout.HiddenRows.Contains(index)) row.Hidden = true;
        }
        if (!added) return;
        data.RemoveAllChildren<Row>();
        foreach (var (_, row) in rows.OrderBy(r => r.Key)) data.Append(row);
    }

    // The layout of a sheet of the workbook's sheet list and its worksheet part.
    public static void Read(Sheet entry, Worksheet? worksheet, SheetLayout layout)
    {
        layout.Visibility = entry.State?.Value == SheetStateValues.Hidden ? SheetVisibility.Hidden
            : entry.State?.Value == SheetStateValues.VeryHidden ? SheetVisibility.VeryHidden : SheetVisibility.Visible;
        if (worksheet is null) return;
        if (worksheet.GetFirstChild<SheetFormatProperties>() is SheetFormatProperties format)
        {
            if (format.CustomHeight?.Value == true && format.DefaultRowHeight?.Value is double h && double.IsFinite(h))
                layout.StandardHeight = Math.Max(h, 0);
            if (format.DefaultColumnWidth?.Value is double w && double.IsFinite(w)) layout.StandardWidth = StandardCharacters(w);
        }
        double standardFileWidth = FileWidth(layout.StandardWidth);
        foreach (Column column in worksheet.Elements<Columns>().SelectMany(c => c.Elements<Column>()))
        {
            int first = (int)Math.Max(1, column.Min?.Value ?? 1), last = (int)Math.Min(CellReference.MaxColumns, column.Max?.Value ?? 0);
            // A column that only keeps the standard width (a hidden one) has no width of its own.
            bool own = column.Width?.Value is double fileWidth && double.IsFinite(fileWidth) &&
                       (column.CustomWidth?.Value == true || fileWidth != standardFileWidth);
            for (int index = first - 1; index < last; ++index)
            {
                if (own) layout.ColumnWidths[index] = Characters(column.Width!.Value);
                if (column.Hidden?.Value == true) layout.HiddenColumns.Add(index);
            }
        }
        foreach (Row row in worksheet.GetFirstChild<SheetData>()?.Elements<Row>() ?? [])
        {
            if (row.RowIndex?.Value is not uint r || r < 1 || r > CellReference.MaxRows) continue;
            int index = (int)r - 1;
            if (row.Height?.Value is double height && double.IsFinite(height)) layout.RowHeights[index] = Math.Clamp(height, 0, MaxHeight);
            if (row.Hidden?.Value == true) layout.HiddenRows.Add(index);
        }
        foreach (MergeCell merged in worksheet.Elements<MergeCells>().SelectMany(m => m.Elements<MergeCell>()))
        {
            if (merged.Reference?.Value is not string reference) continue;
            var (firstRow, firstColumn, lastRow, lastColumn) = CellReference.ParseArea(reference);
            layout.MergedAreas.Add(new Area(firstRow, firstColumn, lastRow, lastColumn));
        }
    }
}
