// Cell watches of a sheet (its CellWatchCollection): one per cell, each with
// its row, column and cell name, which follow one another.
namespace Varnox.Refhost;

static class CellWatches
{
    const string WatchType = "Varnox.Tabrix.CellWatch";
    const string CollectionType = "Varnox.Tabrix.CellWatchCollection";

    static void Place(RefObject watch, int row, int column)
    {
        CellStore.CheckCell(row, column);
        Owned.Put(watch, "Row", Behaviours.Integer(row));
        Owned.Put(watch, "Column", Behaviours.Integer(column));
        Owned.Put(watch, "CellName", Behaviours.Str(CellReference.Name(row, column)));
    }

    // The index of the watch of the cell, added when the cell has none.
    static int Add(RefObject collection, int row, int column)
    {
        CellStore.CheckCell(row, column);
        int index = Owned.IndexAt(collection, row, column);
        if (index >= 0) return index;
        var watch = new RefObject(WatchType, false);
        Place(watch, row, column);
        return Owned.Append(collection, watch);
    }

    static (int Row, int Column) Cell(Invocation inv, string parameter) => CellReference.ParseArgument(inv.TextArg(0), parameter);

    internal static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_CellWatches", inv => Behaviours.Object(Owned.Child(inv.This(), "CellWatches", CollectionType)));

        const string C = CollectionType;
        Behaviours.Add(C, "call_000_Add", inv => Behaviours.Integer(Add(inv.This(), inv.IntArg(0), inv.IntArg(1))));
        Behaviours.Add(C, "call_001_Add", inv =>
        {
            var (row, column) = Cell(inv, "cell_name");
            return Behaviours.Integer(Add(inv.This(), row, column));
        });
        Behaviours.Add(C, "call_000_Get", inv =>
        {
            var (row, column) = Cell(inv, "cell_name");
            int index = Owned.IndexAt(inv.This(), row, column);
            return Behaviours.Object(index >= 0 ? Owned.Elements(inv.This())[index] : null);
        });

        const string W = WatchType;
        Behaviours.Add(W, "set_Row", inv => Moved(inv.This(), inv.IntArg(0), Owned.Int(inv.This(), "Column")));
        Behaviours.Add(W, "set_Column", inv => Moved(inv.This(), Owned.Int(inv.This(), "Row"), inv.IntArg(0)));
        Behaviours.Add(W, "set_CellName", inv =>
        {
            var (row, column) = Cell(inv, "value");
            return Moved(inv.This(), row, column);
        });
        Behaviours.Add(W, "get_CellName", inv =>
            Behaviours.Str(Owned.Text(inv.This(), "CellName") ?? CellReference.Name(Owned.Int(inv.This(), "Row"), Owned.Int(inv.This(), "Column"))));
    }

    static Stored? Moved(RefObject watch, int row, int column)
    {
        Place(watch, row, column);
        return null;
    }
}
