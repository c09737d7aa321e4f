// What sits on the cells of a sheet: the comment of a cell, and the
// hyperlinks and comments of a range, reached through the sheet of the cell
// store. A store learns its sheet when the sheet hands out its Cells.
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class SheetCells
{
    static readonly ConditionalWeakTable<CellStore, RefObject> Sheets = new();

    // The sheet's Cells, made on first use (or by the file layer), linked to the sheet.
    internal static RefObject Cells(RefObject sheet)
    {
        RefObject cells;
        lock (sheet.Children)
        {
            if (!sheet.Children.TryGetValue("Cells", out cells!))
                sheet.Children["Cells"] = cells = new RefObject("Varnox.Tabrix.Cells", false);
        }
        Sheets.AddOrUpdate(CellStore.Of(cells), sheet);
        return cells;
    }

    internal static RefObject? SheetOf(CellStore store) => Sheets.TryGetValue(store, out var sheet) ? sheet : null;

    static bool Meets(RangePlace range, (int StartRow, int StartColumn, int EndRow, int EndColumn) area) =>
        area.StartRow <= range.LastRow && area.EndRow >= range.FirstRow &&
        area.StartColumn <= range.LastColumn && area.EndColumn >= range.FirstColumn;

    static RangePlace Range(Invocation inv) => (RangePlace)inv.This().State!;

    static RefObject SheetOfRange(Invocation inv) =>
        SheetOf(Range(inv).Store) ?? throw new System.InvalidOperationException("The range belongs to no worksheet.");

    internal static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_Cells", inv => Behaviours.Object(Cells(inv.This())));

        // The comment of the cell, null when it has none.
        Behaviours.Add(CellStore.CellType, "get_Comment", inv =>
        {
            CellEntry e = CellStore.EntryOf(inv.This());
            return Behaviours.Object(SheetOf(e.Store) is RefObject sheet ? Comments.At(Comments.Of(sheet), e.Row, e.Column) : null);
        });

        const string R = "Varnox.Tabrix.Range";
        Behaviours.Add(R, "call_000_AddHyperlink", inv =>
        {
            RangePlace p = Range(inv);
            RefObject links = Hyperlinks.Of(SheetOfRange(inv));
            int index = Hyperlinks.Add(links, p.FirstRow, p.FirstColumn, p.RowCount, p.ColumnCount,
                                       inv.TextArg(0), inv.TextArg(1), inv.TextArg(2));
            return Behaviours.Object(Owned.Elements(links)[index]);
        });
        // The hyperlinks whose areas meet the range.
        Behaviours.Add(R, "get_Hyperlinks", inv =>
        {
            RangePlace p = Range(inv);
            RefObject array = Catalog.Array_35864FCA.NewObject();
            var state = (ArrayState)array.State!;
            if (SheetOf(p.Store) is RefObject sheet)
                foreach (RefObject? link in Owned.Elements(Hyperlinks.Of(sheet)))
                    if (link is not null && Meets(p, Hyperlinks.Bounds(link))) state.Items.Add(Behaviours.Object(link));
            return Behaviours.Object(array);
        });
        Behaviours.Add(R, "call_000_ClearHyperlinks", inv =>
        {
            RangePlace p = Range(inv);
            Owned.RemoveWhere(Hyperlinks.Of(SheetOfRange(inv)), link => Meets(p, Hyperlinks.Bounds(link)));
            return null;
        });
        Behaviours.Add(R, "call_000_ClearComments", inv =>
        {
            RangePlace p = Range(inv);
            Owned.RemoveWhere(Comments.Of(SheetOfRange(inv)), c =>
            {
                int row = Owned.Int(c, "Row"), column = Owned.Int(c, "Column");
                return Meets(p, (row, column, row, column));
            });
            return null;
        });
    }
}
