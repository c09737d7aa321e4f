// The shared formulas of one worksheet part. Other writers write a formula
// filled down or across once, in the first cell of its group
// (<f t="shared" ref="B3:D3" si="0">B1+B2</f>), and in each other cell of
// the group only the group's id (<f t="shared" si="0"/>). Every cell of a
// group reads the first cell's formula with its references moved by the
// cell's offset from that cell (FormulaReferences), whatever the range its
// ref attribute names, as openpyxl reads them. Group ids are the sheet's
// own. A cell may stand in the file before the cell that holds its group's
// formula: it is held until that formula is met, and goes to the sink then.
// Only the cells of shared formulas come here; the others cost nothing more.
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class XlsxSharedFormulas
{
    readonly XlsxCellReader cells;
    readonly CellSink sink;
    Dictionary<string, (string Formula, int Row, int Column)>? formulas;  // by group id: its formula and first cell
    Dictionary<string, List<Held>>? waiting;  // by group id: its cells met before its formula

    // The texts of a cell of a group whose formula is not met yet.
    readonly record struct Held(CellPlace At, string? Style, string? Type, string? Value, string? Inline);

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
            if (waiting is not null && waiting.Remove(group, out List<Held>? held))
                foreach (Held cell in held)
                    Put(cell.At, cell.Style, cell.Type,
                        FormulaReferences.Moved(formula, cell.At.CellRow - row, cell.At.CellColumn - column), cell.Value, cell.Inline);
        }
        else if (formulas.TryGetValue(group, out var first))
            Put(at, style, type, FormulaReferences.Moved(first.Formula, row - first.Row, column - first.Column), value, inline);
        else
        {
            waiting ??= new Dictionary<string, List<Held>>();
            if (!waiting.TryGetValue(group, out List<Held>? held)) waiting[group] = held = new List<Held>();
            held.Add(new Held(at, style, type, value, inline));
        }
    }

    // At the end of the sheet's cells: a cell whose group never got a
    // formula keeps its value (the formula's last result) and no formula,
    // as nothing in the file says what the formula was.
    public void Finish()
    {
        if (waiting is null) return;
        foreach (List<Held> held in waiting.Values)
            foreach (Held cell in held)
                Put(cell.At, cell.Style, cell.Type, null, cell.Value, cell.Inline);
        waiting = null;
    }

    void Put(in CellPlace at, string? style, string? type, string? formula, string? value, string? inline)
    {
        if (cells.Read(at, style, type, formula, value, inline) is CellContent content) sink(at.CellRow, at.CellColumn, content);
    }
}
