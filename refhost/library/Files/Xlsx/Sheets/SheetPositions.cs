// Where the rows and cells of a worksheet part stand, as the part lists
// them: the one road from a row's or a cell's r attribute, or from its
// absence, to its place. A row or cell that names its place stands there;
// one that does not stands after the one before it: a row in the row after
// the row element before it (the first in row 1), a cell in its row, in the
// column after the cell before it in its row element (the first in column
// A); so does a cell whose r names no cell ("1", "2B"), a slip of other
// writers that the spreadsheet application and other readers forgive. A
// cell's own r wins over its row's, as it always has: such a cell stands
// where it says, and a cell after it without r follows on from its column,
// in the row of its row element. Rows and cells may come in any order and
// a place may be listed again (other writers list a row once for each of
// its cells, or a sheet's rows out of order): each cell goes to its place,
// and one whose place comes no later than every place listed before it
// revisits (Revisits), so that the reader lets it replace what that place
// held; a file listing its places in order pays for one comparison a cell,
// as the check of that order did. Row 0 and places past the sheet's edge
// are refused naming the sheet; a row's r that is no number, naming the
// part.
using System;
using System.Globalization;

namespace Varnox.Refhost;

sealed class SheetPositions(string sheet, string part)
{
    static readonly string LastRow = CellReference.MaxRows.ToString("N0", CultureInfo.InvariantCulture);
    static readonly string LastColumn = CellReference.ColumnName(CellReference.MaxColumns - 1);

    int rowColumn = -1;  // the column of the last cell of the current row element, from 0
    int furthestRow = -1, furthestColumn = -1;  // the furthest place listed, row by row

    public string Sheet => sheet;

    public string Part => part;

    // The row of the current row element, from 0 (-1 before the first).
    public int Row { get; private set; } = -1;

    // The place of the current cell, from 0 (-1 before the first).
    public int CellRow { get; private set; } = -1;
    public int CellColumn { get; private set; } = -1;

    // Whether the current cell's place comes no later than every place
    // listed before it, row by row: it may be one listed before.
    public bool Revisits { get; private set; }

    // The current cell, as a message of its part names it.
    public PartElement Cell => PartElement.Cell(part, CellRow, CellColumn);

    // The current cell's place, which stays as it is while the reader goes on.
    public CellPlace Place => new(sheet, part, CellRow, CellColumn);

    // The place of the next row element, of its r attribute (the text as it stands, or null).
    public int NextRow(string? r)
    {
        int row;
        if (PartValues.UInt(r, "r", new PartElement(part, "row")) is uint named)
        {
            if (named == 0) throw Refused("lists row 0; its rows count from 1");
            if (named > CellReference.MaxRows) throw Refused($"lists row {named}, past its last row, {LastRow}");
            row = (int)named - 1;
        }
        else if (Row + 1 >= CellReference.MaxRows) throw Refused($"lists a row after row {LastRow}, past its last row");
        else row = Row + 1;
        (Row, rowColumn) = (row, -1);
        return row;
    }

    // The place of the next cell, of its r attribute; cells stand in row elements only.
    public void NextCell(string? r)
    {
        int row, column;
        if (!string.IsNullOrEmpty(r) && CellReference.Spelled(r, out int namedRow, out int namedColumn))
        {
            if (namedColumn > CellReference.MaxColumns) throw Refused($"lists the cell {OoxmlText.Shown(r)}, past its last column, {LastColumn}");
            if (namedRow > CellReference.MaxRows) throw Refused($"lists the cell {OoxmlText.Shown(r)}, past its last row, {LastRow}");
            (row, column) = (namedRow - 1, namedColumn - 1);
        }
        else
        {
            row = Row;
            column = rowColumn + 1;
            if (column >= CellReference.MaxColumns)
                throw Refused($"lists a cell after {CellReference.Name(row, column - 1)}, past its last column, {LastColumn}");
        }
        Revisits = row < furthestRow || row == furthestRow && column <= furthestColumn;
        if (!Revisits) (furthestRow, furthestColumn) = (row, column);
        (CellRow, CellColumn, rowColumn) = (row, column, column);
    }

    NotSupportedException Refused(string what) => new($"The sheet '{sheet}' {what}.");
}

// The place of a cell of a worksheet part, with the names its messages give.
readonly record struct CellPlace(string Sheet, string Part, int CellRow, int CellColumn)
{
    public PartElement Cell => PartElement.Cell(Part, CellRow, CellColumn);
}
