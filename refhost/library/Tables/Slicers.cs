// The slicers of a worksheet: its SlicerCollection stores them as the items
// of its item store. A slicer is made over a column of a table or a field of
// a pivot table of the model, at a cell of the sheet: it is named and
// captioned by the column or field (a name taken already in the workbook
// gets " 1", " 2" ...), and its slicer cache, named "Slicer_" and the
// slicer's name, lists the distinct values of the column's data cells. The
// slicer keeps no link to its table or pivot table: what it shows is its
// name, caption and cache.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class Slicers
{
    const string Namespace = "Varnox.Tabrix.Slicers.";
    const string CollectionType = Namespace + "SlicerCollection";
    const string SlicerType = Namespace + "Slicer";
    const string CacheType = Namespace + "SlicerCache";
    const string ItemType = Namespace + "SlicerCacheItem";
    const string Property = "Slicers";

    internal static void Register()
    {
        const string T = CollectionType;
        Behaviours.Add(Worksheets.SheetType, "get_Slicers", inv => Behaviours.Object(CollectionOf(inv.This())));
        Behaviours.Guard(T, PivotModel.IsSheetCollection);
        Behaviours.Add(T, "call_000_Add", inv => OverField(inv, f => f.FieldNamed(inv.TextArg(2)), At(inv.TextArg(1))));
        Behaviours.Add(T, "call_001_Add", inv => OverField(inv, f => f.FieldNamed(inv.TextArg(3)), At(inv, 1)));
        Behaviours.Add(T, "call_002_Add", inv => OverField(inv, f => f.BaseField(inv.IntArg(3)), At(inv, 1)));
        Behaviours.Add(T, "call_003_Add", inv => OverField(inv, f => f.BaseField(inv.IntArg(2)), At(inv.TextArg(1))));
        Behaviours.Add(T, "call_004_Add", inv => OverField(inv, f => f.OwnField(inv.ObjectArg(3)), At(inv, 1)));
        Behaviours.Add(T, "call_005_Add", inv => OverField(inv, f => f.OwnField(inv.ObjectArg(2)), At(inv.TextArg(1))));
        Behaviours.Add(T, "call_006_Add", inv => OverColumn(inv, t => t.Column(inv.IntArg(1)), At(inv.TextArg(2))));
        Behaviours.Add(T, "call_007_Add", inv => OverColumn(inv, t => t.OwnColumn(inv.ObjectArg(1)), At(inv.TextArg(2))));
        Behaviours.Add(T, "call_008_Add", inv => OverColumn(inv, t => t.OwnColumn(inv.ObjectArg(1)), At(inv, 2)));
        Behaviours.Add(T, "call_000_Get", inv => Behaviours.Object(PivotModel.Named(inv.This(), inv.TextArg(0))));
    }

    static RefObject CollectionOf(RefObject sheet) => PivotModel.SheetChild(sheet, Property, CollectionType);

        static (int Row, int Column) At(string? cell) => CellReference.ParseArgument(cell?.Replace("$", ""), "destCellName");

    static (int Row, int Column) At(Invocation inv, int rowAt)
    {
        CellStore.CheckCell(inv.IntArg(rowAt), inv.IntArg(rowAt + 1));
        return (inv.IntArg(rowAt), inv.IntArg(rowAt + 1));
    }

    // A slicer over a field of the pivot table argument.
    static Stored? OverField(Invocation inv, Func<PivotTableState, RefObject> field, (int Row, int Column) cell)
    {
        PivotTableState pivot = PivotModel.State(inv.ObjectArg(0) ?? throw new ArgumentNullException("pivot"));
        RefObject f = field(pivot);
        PivotSource source = pivot.Source;
        int column = source.FirstColumn + pivot.BaseFields.IndexOf(f);
        return Add(inv, cell, Worksheets.Name(f), source.Sheet, column, source.FirstRow + 1, source.LastRow);
    }

    // A slicer over a column of the table argument.
    static Stored? OverColumn(Invocation inv, Func<ListObjectState, RefObject> column, (int Row, int Column) cell)
    {
        ListObjectState table = TableModel.State(inv.ObjectArg(0) ?? throw new ArgumentNullException("table"));
        RefObject c = column(table);
        (int first, int last) = table.DataRows;
        return Add(inv, cell, Worksheets.Name(c), table.Sheet, table.StartColumn + table.Columns.IndexOf(c), first, last);
    }

    // Adds a slicer at the cell, named by `source`, over the cells of the
    // column between the rows; its index.
    static Stored? Add(Invocation inv, (int Row, int Column) cell, string source, RefObject sheet, int column, int firstRow, int lastRow)
    {
        RefObject collection = inv.This();
        RefObject owner = PivotModel.SheetOf(collection);
        string name = FreeName(source, TableModel.ItemsOfWorkbook(owner, Property));

        var cache = new RefObject(CacheType, false);
        Worksheets.Put(cache, "Name", Behaviours.Str("Slicer_" + name));
        Worksheets.Put(cache, "SourceName", Behaviours.Str(source));
        VariantCollection items = ItemStore.Of(cache.Children["SlicerCacheItems"] = new RefObject(CacheType + "ItemCollection", false));
        foreach (Value value in DistinctValues(sheet, column, firstRow, lastRow))
        {
            var item = new RefObject(ItemType, false);
            Worksheets.Put(item, "Value", Behaviours.Variant(value));
            Worksheets.Put(item, "Selected", Behaviours.Bool(true));
            items.Items.Add(ItemStore.Item(item));
        }

        var slicer = new RefObject(SlicerType, false);
        Worksheets.Put(slicer, "Name", Behaviours.Str(name));
        Worksheets.Put(slicer, "Caption", Behaviours.Str(source));
        Worksheets.Put(slicer, "CaptionVisible", Behaviours.Bool(true));
        Worksheets.Put(slicer, "NumberOfColumns", Behaviours.Integer(1));
        (int left, int top) = PixelsTo(owner, cell);
        Worksheets.Put(slicer, "LeftPixel", Behaviours.Integer(left));
        Worksheets.Put(slicer, "TopPixel", Behaviours.Integer(top));
        Worksheets.Put(slicer, "SlicerCache", Behaviours.Object(cache));
        Worksheets.Put(slicer, "Parent", Behaviours.Object(owner));
        return Behaviours.Integer(Owned.Append(collection, slicer));
    }

    // `source`, or the first of "<source> 1", "<source> 2" ... that none of the slicers has.
    static string FreeName(string source, IEnumerable<RefObject> slicers)
    {
        var taken = new HashSet<string>(slicers.Select(Worksheets.Name), StringComparer.OrdinalIgnoreCase);
        string name = source;
        for (int n = 1; taken.Contains(name); ++n) name = $"{source} {n}";
        return name;
    }

    // Each slicer of a copied sheet whose name a slicer of another sheet of
    // the workbook has takes the name a new slicer over its source would
    // (its cache's name following), so that names stay unique in the workbook.
    public static void RenameTaken(RefObject sheet)
    {
        RefObject? collection;
        lock (sheet.Children) sheet.Children.TryGetValue(Property, out collection);
        if (collection is null) return;
        foreach (RefObject? slicer in Owned.Elements(collection))
        {
            if (slicer is null) continue;
            List<RefObject> others = TableModel.ItemsOfWorkbook(sheet, Property).Where(s => !ReferenceEquals(s, slicer)).ToList();
            if (!others.Any(s => TableModel.SameName(Worksheets.Name(s), Worksheets.Name(slicer)))) continue;
            RefObject? cache = Bags.Get(slicer, "SlicerCache")?.Object;
            string source = (cache is null ? null : Owned.Text(cache, "SourceName")) ?? Worksheets.Name(slicer);
            string name = FreeName(source, others);
            Worksheets.Put(slicer, "Name", Behaviours.Str(name));
            if (cache is not null) Worksheets.Put(cache, "Name", Behaviours.Str("Slicer_" + name));
        }
    }

    // The offset in pixels of the cell's top left corner from the sheet's.
    static (int Left, int Top) PixelsTo(RefObject sheet, (int Row, int Column) cell)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        lock (store)
            return (Enumerable.Range(0, cell.Column).Sum(c => CellStore.WidthToPixels(store.ColumnWidth(c))),
                    Enumerable.Range(0, cell.Row).Sum(r => CellStore.PointsToPixels(store.RowHeight(r))));
    }

    // The values of the column's cells between the rows, each once (by its
    // text), in the order they first appear; blanks are left out.
    static List<Value> DistinctValues(RefObject sheet, int column, int firstRow, int lastRow)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        var seen = new HashSet<string>();
        var values = new List<Value>();
        lock (store)
            for (int row = firstRow; row <= lastRow; ++row)
                if (store.At(row, column) is CellSlot { Kind: not SlotKind.Null } e && seen.Add(e.DisplayText))
                    values.Add(e.Content);
        return values;
    }
}
