// The cell-name functions of Varnox.Tabrix.TabrixHelper: A1-style names to
// and from zero-based indices. A name that is none raises ArgumentException.
using System;

namespace Varnox.Refhost;

static class CellNameMembers
{
    const string T = "Varnox.Tabrix.TabrixHelper";

    static T Parsed<T>(Func<T> parse)
    {
        try
        {
            return parse();
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message);
        }
    }

    static string Text(Invocation inv, string parameter) => inv.TextArg(0) ?? throw new ArgumentNullException(parameter);

    static int Row(string name) =>
        int.TryParse(name, System.Globalization.NumberStyles.None, System.Globalization.CultureInfo.InvariantCulture, out int row) &&
        row >= 1 && row <= CellReference.MaxRows
            ? row - 1
            : throw new ArgumentException($"'{name}' is not a valid row name.");

    internal static void Register()
    {
        Behaviours.Add(T, "call_000_CellNameToIndex", inv =>
        {
            var (row, column) = Parsed(() => CellReference.Parse(Text(inv, "cell_name")));
            inv.SetOut("row", Behaviours.Integer(row));
            inv.SetOut("column", Behaviours.Integer(column));
            return null;
        });
        Behaviours.Add(T, "call_000_CellIndexToName", inv =>
        {
            CellStore.CheckCell(inv.IntArg(0), inv.IntArg(1));
            return Behaviours.Str(CellReference.Name(inv.IntArg(0), inv.IntArg(1)));
        });
        Behaviours.Add(T, "call_000_ColumnIndexToName", inv =>
        {
            CellStore.CheckCell(0, inv.IntArg(0));
            return Behaviours.Str(CellReference.ColumnName(inv.IntArg(0)));
        });
        Behaviours.Add(T, "call_000_ColumnNameToIndex", inv =>
            Behaviours.Integer(Parsed(() => CellReference.Parse(Text(inv, "column_name") + "1").Column)));
        Behaviours.Add(T, "call_000_RowIndexToName", inv =>
        {
            CellStore.CheckCell(inv.IntArg(0), 0);
            return Behaviours.Str((inv.IntArg(0) + 1).ToString(System.Globalization.CultureInfo.InvariantCulture));
        });
        Behaviours.Add(T, "call_000_RowNameToIndex", inv => Behaviours.Integer(Row(Text(inv, "row_name"))));
    }
}
