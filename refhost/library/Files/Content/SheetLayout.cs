// What a file holds of how a sheet is laid out: whether it is shown (a
// VisibilityType value), its merged areas, the widths (in characters of the
// standard font) and heights (in points) set on its columns (as runs of
// columns alike) and rows, the columns and rows it hides, and the standard
// width of its columns and height of its rows. Indices are zero-based.
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class SheetLayout
{
    public int Visibility = SheetVisibility.Visible;
    public readonly List<Area> MergedAreas = new();
    public ColumnRuns ColumnWidths = new();
    public ColumnRuns HiddenColumns = new();
    public readonly SortedDictionary<int, double> RowHeights = new();
    public readonly SortedSet<int> HiddenRows = new();
    public double StandardWidth = CellStore.DefaultStandardWidth;
    public double StandardHeight = CellStore.DefaultStandardHeight;
}
