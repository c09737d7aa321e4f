// What a file holds of a table of a sheet: its name, its area (zero-based,
// first and last rows and columns, the header and totals rows included),
// whether it has a header row and a totals row, and its columns in order.
// A column's totals function is the file's own token ("sum", "average" ...;
// null for none).
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed record TableColumnContent(string Name, string? TotalsFunction, string? TotalsLabel, string? TotalsFormula);

public sealed class TableContent
{
    public string Name = "";
    public int FirstRow, FirstColumn, LastRow, LastColumn;
    public bool HeaderRow = true;
    public bool TotalsRow;
    public readonly List<TableColumnContent> Columns = new();
}
