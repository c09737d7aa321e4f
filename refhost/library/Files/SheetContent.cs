// One sheet of a stored workbook: its name, its cells by zero-based row and
// column, in row-major order (the order a file lists them in), its tables
// and its layout.
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class SheetContent
{
    public SheetContent(string name) => Name = name;

    public string Name { get; set; }

    public SortedDictionary<(int Row, int Column), CellContent> Cells { get; } = new();

    public List<TableContent> Tables { get; } = new();

    public SheetLayout Layout { get; } = new();

    public void Put(int row, int column, CellContent content) => Cells[(row, column)] = content;
}
