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
        (layout.ColumnWidths, layout.HiddenColumns) = store.ColumnSettings();
        foreach (var (row, height) in store.RowHeights()) layout.RowHeights[row] = height;
        layout.HiddenRows.UnionWith(store.HiddenRows());
    }

    public static void Restore(RefObject sheet, SheetLayout layout)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        SheetVisibility.Restore(sheet, layout.Visibility);
        lock (store) (store.StandardWidth, store.StandardHeight) = (layout.StandardWidth, layout.StandardHeight);
        MergedAreas.Restore(store, layout.MergedAreas);
        store.RestoreColumns(layout.ColumnWidths, layout.HiddenColumns);
        foreach (var (row, height) in layout.RowHeights) store.SetRowHeight(row, height);
        foreach (int row in layout.HiddenRows) store.SetHidden(true, row, 1, true);
    }
}
