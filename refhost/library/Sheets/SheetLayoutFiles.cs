// A sheet's layout as the file formats see it, and back: its visibility,
// its merged areas, the sizes and hidden flags of its rows and columns, and
// its standard sizes.
namespace Varnox.Refhost;

static class SheetLayoutFiles
{
    public static void Fill(SheetLayout layout, RefObject sheet)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        layout.Visibility = SheetVisibility.Of(sheet);
        lock (store) (layout.StandardWidth, layout.StandardHeight) = (store.StandardWidth, store.StandardHeight);
        layout.MergedAreas.AddRange(MergedAreas.Get(store));
        foreach (var (column, width) in store.Sizes(rows: false)) layout.ColumnWidths[column] = width;
        foreach (var (row, height) in store.Sizes(rows: true)) layout.RowHeights[row] = height;
        layout.HiddenColumns.UnionWith(store.Hidden(rows: false));
        layout.HiddenRows.UnionWith(store.Hidden(rows: true));
    }

    public static void Restore(RefObject sheet, SheetLayout layout)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        SheetVisibility.Restore(sheet, layout.Visibility);
        lock (store) (store.StandardWidth, store.StandardHeight) = (layout.StandardWidth, layout.StandardHeight);
        MergedAreas.Restore(store, layout.MergedAreas);
        foreach (var (column, width) in layout.ColumnWidths) store.SetColumnWidth(column, width);
        foreach (var (row, height) in layout.RowHeights) store.SetRowHeight(row, height);
        foreach (int column in layout.HiddenColumns) store.SetHidden(false, column, 1, true);
        foreach (int row in layout.HiddenRows) store.SetHidden(true, row, 1, true);
    }
}
