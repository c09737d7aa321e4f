// The merged areas of a sheet's store: blocks of at least two cells shown as
// one. Merging an area that overlaps a merged one is refused, unless the
// caller asks for the areas to be merged together, which grows the new area
// until it covers every area it meets (merged areas never overlap, or no
// spreadsheet program would open the file). Un-merging takes out every area
// that meets the block. The values of the cells stay as they are.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class MergedAreas
{
    const string Cells = "Varnox.Tabrix.Cells";
    const string Range = "Varnox.Tabrix.Range";

    static readonly ConditionalWeakTable<CellStore, List<Area>> Lists = new();

    static List<Area> Of(CellStore store) => Lists.GetValue(store, _ => new List<Area>());

    // The merged areas in the order they were made.
    public static List<Area> Get(CellStore store)
    {
        List<Area> areas = Of(store);
        lock (areas) return areas.ToList();
    }

    public static Area? Covering(CellStore store, int row, int column) =>
        Get(store).Where(a => a.Covers(row, column)).Select(a => (Area?)a).FirstOrDefault();

    static string NameOf(Area a) => CellReference.AreaName(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn);

    // The block of `rows` by `columns` cells from the first cell; refused
    // outside the sheet and when empty.
    static Area Block(int firstRow, int firstColumn, int rows, int columns)
    {
        if (rows < 1 || columns < 1)
            throw new ArgumentException("A merged area covers at least one row and one column.", rows < 1 ? "total_rows" : "total_columns");
        CellStore.CheckCell(firstRow, firstColumn);
        CellStore.CheckCell(firstRow + rows - 1, firstColumn + columns - 1);
        return new Area(firstRow, firstColumn, firstRow + rows - 1, firstColumn + columns - 1);
    }

    public static void Merge(CellStore store, Area area, bool mergeConflict)
    {
        if (area.StartRow == area.EndRow && area.StartColumn == area.EndColumn) return;  // one cell is no merged area
        List<Area> areas = Of(store);
        lock (areas)
        {
            for (bool grown = true; grown;)
            {
                grown = false;
                foreach (Area other in areas.Where(a => a.Overlaps(area)).ToList())
                {
                    if (!mergeConflict)
                        throw new InvalidOperationException($"The cells {NameOf(area)} cannot be merged: they overlap the merged cells {NameOf(other)}.");
                    areas.Remove(other);
                    area = new Area(Math.Min(area.StartRow, other.StartRow), Math.Min(area.StartColumn, other.StartColumn),
                                    Math.Max(area.EndRow, other.EndRow), Math.Max(area.EndColumn, other.EndColumn));
                    grown = true;
                }
            }
            areas.Add(area);
        }
    }

    // Rows (or columns) inserted before `at`, or deleted from it when `count`
    // is negative: the areas behind move, an area they cut into grows or
    // shrinks, and one that shrinks to a single cell is merged no more.
    public static void Shift(CellStore store, bool rows, int at, int count)
    {
        List<Area> areas = Of(store);
        lock (areas)
        {
            var moved = new List<Area>();
            foreach (Area a in areas)
            {
                (int first, int last) = rows ? Shifted(a.StartRow, a.EndRow, at, count) : Shifted(a.StartColumn, a.EndColumn, at, count);
                Area b = rows ? a with { StartRow = first, EndRow = last } : a with { StartColumn = first, EndColumn = last };
                if (b.StartRow <= b.EndRow && b.StartColumn <= b.EndColumn && (b.StartRow < b.EndRow || b.StartColumn < b.EndColumn))
                    moved.Add(b);
            }
            areas.Clear();
            areas.AddRange(moved);
        }
    }

    // Where the rows (or columns) from `first` to `last` lie once `count`
    // are inserted before `at`, or deleted from it when `count` is
    // negative: behind `at` they move, and a span the insert or delete cuts
    // into grows or shrinks; last comes before first when all of them are
    // deleted.
    public static (int First, int Last) Shifted(int first, int last, int at, int count)
    {
        long deletedEnd = (long)at - Math.Min(count, 0);
        int Moved(int i, int cut) => i < at ? i : count > 0 || i >= deletedEnd ? i + count : cut;
        return (Moved(first, at), Moved(last, at - 1));
    }

    public static void UnMerge(CellStore store, Area block)
    {
        List<Area> areas = Of(store);
        lock (areas) areas.RemoveAll(a => a.Overlaps(block));
    }

    public static void Clear(CellStore store)
    {
        List<Area> areas = Of(store);
        lock (areas) areas.Clear();
    }

    // The areas of another store, in place of the store's own.
    public static void CopyFrom(CellStore store, CellStore source)
    {
        List<Area> copied = Get(source), areas = Of(store);
        lock (areas)
        {
            areas.Clear();
            areas.AddRange(copied);
        }
    }

    // The areas a file holds, as it holds them.
    public static void Restore(CellStore store, IEnumerable<Area> read)
    {
        List<Area> areas = Of(store);
        lock (areas) areas.AddRange(read);
    }

    static RefObject RangeOf(CellStore store, Area a) =>
        RangeMembers.New(store, a.StartRow, a.StartColumn, a.EndRow - a.StartRow + 1, a.EndColumn - a.StartColumn + 1);

    internal static void Register()
    {
        static CellStore Store(Invocation inv) => CellStore.Of(inv.This());
        static Stored? MergeBlock(Invocation inv, bool mergeConflict) => Behaviours.Done(() =>
            Merge(Store(inv), Block(inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3)), mergeConflict));
        Behaviours.Add(Cells, "call_000_Merge", inv => MergeBlock(inv, false));
        Behaviours.Add(Cells, "call_001_Merge", inv => MergeBlock(inv, inv.BoolArg(4)));
        // The areas are always checked: overlapping merged areas make a broken file.
        Behaviours.Add(Cells, "call_002_Merge", inv => MergeBlock(inv, inv.BoolArg(5)));
        Behaviours.Add(Cells, "call_000_UnMerge", inv => Behaviours.Done(() =>
            UnMerge(Store(inv), Block(inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3)))));
        Behaviours.Add(Cells, "call_000_ClearMergedCells", inv => Behaviours.Done(() => Clear(Store(inv))));
        Behaviours.Add(Cells, "call_000_GetMergedAreas", inv => Behaviours.Object(AreaLists.ArrayOf(Get(Store(inv)))));
        Behaviours.Add(Cells, "get_MergedCells", inv => Behaviours.Object(VariantCollection.Make(CollectionKind.ArrayList,
            Get(Store(inv)).Select(a => new Value { Kind = ValueKind.Object, Object = a.ToCellArea() }).ToList())));

        Behaviours.Add(CellStore.CellType, "get_IsMerged", inv =>
        {
            CellEntry e = CellStore.EntryOf(inv.This());
            return Behaviours.Bool(Covering(e.Store, e.Row, e.Column) is not null);
        });
        Behaviours.Add(CellStore.CellType, "call_000_GetMergedRange", inv =>
        {
            CellEntry e = CellStore.EntryOf(inv.This());
            return Behaviours.Object(Covering(e.Store, e.Row, e.Column) is Area a ? RangeOf(e.Store, a) : null);
        });

        static (CellStore Store, Area Block) Place(Invocation inv) =>
            inv.This().State is RangePlace p ? (p.Store, new Area(p.FirstRow, p.FirstColumn, p.LastRow, p.LastColumn))
                : throw new InvalidOperationException("The range does not belong to a worksheet.");
        Behaviours.Add(Range, "call_000_Merge", inv => Behaviours.Done(() => Merge(Place(inv).Store, Place(inv).Block, false)));
        Behaviours.Add(Range, "call_000_UnMerge", inv => Behaviours.Done(() => UnMerge(Place(inv).Store, Place(inv).Block)));
    }
}
