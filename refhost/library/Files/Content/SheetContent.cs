// One sheet of a stored workbook: its name, its cells by zero-based row and
// column, in row-major order (the order a file lists them in), its tables
// and its layout. A sheet being saved produces its cells from its store as
// the writer takes them, so that a save holds no copy of them; a sheet read
// from text, or made by hand, holds the cells put into it.
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

public sealed class SheetContent
{
    public SheetContent(string name) => Name = name;

    // The cells a sheet produces: each once, in row-major order.
    public SheetContent(string name, IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> cells) : this(name) =>
        produced = cells;

    public string Name { get; set; }

    readonly IEnumerable<KeyValuePair<(int Row, int Column), CellContent>>? produced;
    List<KeyValuePair<(int Row, int Column), CellContent>> held = new();
    bool ordered = true;  // the cells put came in row-major order, each once

    public IEnumerable<KeyValuePair<(int Row, int Column), CellContent>> Cells
    {
        get
        {
            if (produced is not null) return produced;
            if (!ordered)
            {
                // The last put of a place wins, as in a dictionary, and a place
                // last given nothing holds no cell.
                held = held.Select((cell, order) => (cell, order)).GroupBy(c => c.cell.Key)
                           .Select(g => g.MaxBy(c => c.order).cell).Where(c => !c.Value.IsNothing).OrderBy(c => c.Key).ToList();
                ordered = true;
            }
            return held;
        }
    }

    public List<TableContent> Tables { get; } = new();

    public SheetLayout Layout { get; } = new();

    public void Put(int row, int column, CellContent content)
    {
        if (content.IsNothing || held.Count > 0 && held[^1].Key.CompareTo((row, column)) >= 0) ordered = false;
        held.Add(new((row, column), content));
    }
}

// Where a reader puts the cells of a sheet, in the order its file lists them;
// a later cell of a place replaces the earlier, and CellContent.Nothing
// empties the place.
public delegate void CellSink(int row, int column, CellContent content);
