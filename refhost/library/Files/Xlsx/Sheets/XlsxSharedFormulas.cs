// The shared formulas of one worksheet part. Other writers write a formula
// filled down or across once, in the first cell of its group
// (<f t="shared" ref="B3:D3" si="0">B1+B2</f>), and in each other cell of
// the group only the group's id (<f t="shared" si="0"/>). Every cell of a
// group reads the first cell's formula with its references moved by the
// cell's offset from that cell (FormulaReferences), whatever the range its
// ref attribute names or the order of the cells, as openpyxl reads them.
// Group ids are the sheet's own. A cell may stand in the file before the
// cell that holds its group's formula: it is held until that formula is
// met, and goes to the sink then, unless a later cell of its place has
// replaced it meanwhile (Replaced). Only the cells of shared formulas come
// here; the others cost nothing more.
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class XlsxSharedFormulas
{
    readonly XlsxCellReader cells;
    readonly CellSink sink;
    Dictionary<string, (string Formula, int Row, int Column)>? formulas;  // by group id: its formula and first cell
    Dictionary<string, List<(int Row, int Column)>>? waiting;  // by group id: the places of its cells met before its formula
    Dictionary<(int Row, int Column), Held>? held;  // by place: the cell held there

    // The texts of a cell of a group whose formula is not met yet.
    readonly record struct Held(string Group, CellPlace At, string? Style, string? Type, string? Value, string? Inline);

    public XlsxSharedFormulas(XlsxCellReader cells, CellSink sink) => (this.cells, this.sink) = (cells, sink);

    // A cell of the group `group`: the group's first cell where it holds a
    // formula (the group's from then on), else one that shares it.
    public void Read(string group, CellPlace at, string? style, string? type, string? formula, string? value, string? inline)
    {
        (int row, int column) = (at.CellRow, at.CellColumn);
        formulas ??= new Dictionary<string, (string, int, int)>();
        if (formula is not null)
        {
            formulas[group] = (formula, row, column);
            Put(at, style, type, formula, value, inline);
            if (waiting is not null && waiting.Remove(group, out List<(int, int)>? places))
                foreach ((int, int) place in places)
                    if (held!.TryGetValue(place, out Held cell) && cell.Group == group)
                    {
                        held.Remove(place);
                        Put(cell.At, cell.Style, cell.Type,
                            FormulaReferences.Moved(formula, cell.At.CellRow - row, cell.At.CellColumn - column), cell.Value, cell.Inline);
                    }
        }
        else if (formulas.TryGetValue(group, out var first))
            Put(at, style, type, FormulaReferences.Moved(first.Formula, row - first.Row, column - first.Column), value, inline);
        else
        {
            waiting ??= new Dictionary<string, List<(int, int)>>();
            held ??= new Dictionary<(int, int), Held>();
            if (!waiting.TryGetValue(group, out List<(int, int)>? places)) waiting[group] = places = new List<(int, int)>();
            places.Add((row, column));
            held[(row, column)] = new Held(group, at, style, type, value, inline);
        }
    }

    // A later cell of the place replaces the one held there, if any.
    public void Replaced(int row, int column) => held?.Remove((row, column));

    // At the end of the sheet's cells: a cell whose group never got a
    // formula keeps its value (the formula's last result) and no formula,
    // as nothing in the file says what the formula was.
    public void Finish()
    {
        if (held is null) return;
        foreach (Held cell in held.Values) Put(cell.At, cell.Style, cell.Type, null, cell.Value, cell.Inline);
        (waiting, held) = (null, null);
    }

    void Put(in CellPlace at, string? style, string? type, string? formula, string? value, string? inline)
    {
        if (cells.Read(at, style, type, formula, value, inline) is CellContent content) sink(at.CellRow, at.CellColumn, content);
    }
}
