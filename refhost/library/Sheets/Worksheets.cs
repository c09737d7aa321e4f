// The worksheets of a workbook: its WorksheetCollection child, whose item
// store holds the Worksheet objects in sheet order. A collection is made
// with its first sheet, "Sheet1"; each sheet knows its collection, and
// through it its workbook (the sheet's Workbook child).
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class Worksheets
{
    public const string WorkbookType = "Varnox.Tabrix.Workbook";
    public const string CollectionType = "Varnox.Tabrix.WorksheetCollection";
    public const string SheetType = "Varnox.Tabrix.Worksheet";
    public const int Worksheet = 1;  // SheetType.WORKSHEET
    public const int Xlsx = 6;       // FileFormatType.XLSX

    // The collection of each sheet; the workbook of each collection.
    static readonly ConditionalWeakTable<RefObject, RefObject> Collections = new();
    static readonly ConditionalWeakTable<RefObject, RefObject> Workbooks = new();

    // A new workbook of the file format.
    public static RefObject NewWorkbook(int fileFormat)
    {
        var workbook = new RefObject(WorkbookType, false);
        Put(workbook, "FileFormat", Behaviours.Enum(fileFormat));
        return workbook;
    }

    // The sheet collection of a workbook, made on first use.
    public static RefObject Of(RefObject workbook)
    {
        RefObject sheets;
        lock (workbook.Children)
        {
            if (workbook.Children.TryGetValue("Worksheets", out var existing)) return existing;
            sheets = new RefObject(CollectionType, false);
            workbook.Children["Worksheets"] = sheets;
        }
        Workbooks.AddOrUpdate(sheets, workbook);
        Add(sheets, null, Worksheet);
        return sheets;
    }

    // The workbook whose sheets the collection is; null for a bare collection.
    public static RefObject? WorkbookOf(RefObject collection) => Workbooks.TryGetValue(collection, out var w) ? w : null;

    public static List<RefObject?> Sheets(RefObject collection) => ItemStore.Elements(ItemStore.Of(collection));

    // The collection that holds the sheet now (the generic list members may
    // have taken it out since it joined).
    public static RefObject? CollectionOf(RefObject sheet) =>
        Collections.TryGetValue(sheet, out var c) && Sheets(c).Contains(sheet) ? c : null;

    // The sheets beside `sheet` (itself included); none for a sheet of no collection.
    public static List<RefObject?> Siblings(RefObject sheet) =>
        CollectionOf(sheet) is RefObject c ? Sheets(c) : new List<RefObject?>();

    public static int IndexOf(RefObject sheet) => Siblings(sheet).IndexOf(sheet);

    public static string Name(RefObject sheet) => Text(sheet, "Name");

    public static void Rename(RefObject sheet, string? name)
    {
        SheetNames.ValidateAmong(name, Siblings(sheet), sheet);
        Put(sheet, "Name", Behaviours.Str(name));
    }

    // Adds a sheet named `name` (null: the first free "Sheet<n>") of the sheet
    // type; its index.
    public static int Add(RefObject collection, string? name, int type)
    {
        VariantCollection store = ItemStore.Of(collection);
        List<RefObject?> sheets = ItemStore.Elements(store);
        if (name is null) name = SheetNames.Free("Sheet", sheets.Count + 1, sheets);
        else SheetNames.ValidateAmong(name, sheets, null);
        return Append(collection, store, NewSheet(name, type));
    }

    // Adds a sheet whose name the caller has checked (SheetNames.Distinct),
    // without looking at the sheets before it; the sheet.
    public static RefObject AddChecked(RefObject collection, string name, int type)
    {
        RefObject sheet = NewSheet(name, type);
        Append(collection, ItemStore.Of(collection), sheet);
        return sheet;
    }

    static RefObject NewSheet(string name, int type)
    {
        var sheet = new RefObject(SheetType, false);
        Put(sheet, "Name", Behaviours.Str(name));
        Put(sheet, "CodeName", Behaviours.Str(name));
        Put(sheet, "Type", Behaviours.Enum(type));
        return sheet;
    }

    // Adds a copy of `source` named `name` (null: "<source name> (2)" ...); its index.
    public static int AddCopy(RefObject collection, RefObject source, string? name)
    {
        VariantCollection store = ItemStore.Of(collection);
        List<RefObject?> sheets = ItemStore.Elements(store);
        if (name is null) name = SheetNames.CopyOf(Name(source), sheets);
        else SheetNames.ValidateAmong(name, sheets, null);
        var sheet = new RefObject(SheetType, false);
        Put(sheet, "Name", Behaviours.Str(name));
        Put(sheet, "CodeName", Behaviours.Str(name));
        int index = Append(collection, store, sheet);
        SheetCopies.Copy(sheet, source, added: true);
        return index;
    }

    static int Append(RefObject collection, VariantCollection store, RefObject sheet)
    {
        Collections.AddOrUpdate(sheet, collection);
        if (Workbooks.TryGetValue(collection, out var workbook))
            lock (sheet.Children) sheet.Children["Workbook"] = workbook;
        store.Items.Add(ItemStore.Item(sheet));
        store.Touch();
        return store.Items.Count - 1;
    }

    // Makes an existing sheet a copy of `source`.
    public static void CopyContent(RefObject target, RefObject source) => SheetCopies.Copy(target, source, added: false);

    // The sheet at `index`; ArgumentOutOfRangeException outside the sheets.
    public static RefObject At(RefObject collection, int index)
    {
        List<RefObject?> sheets = Sheets(collection);
        CheckIndex(sheets, index, "index");
        return sheets[index]!;
    }

    // The first sheet whose property (Name, CodeName) is `text`, regardless of case; null for none.
    public static RefObject? Find(RefObject collection, string property, string? text)
    {
        if (text is null) return null;
        return Sheets(collection).FirstOrDefault(s => s is not null && SheetNames.Same(Text(s, property), text));
    }

    public static int IndexByName(RefObject collection, string? name) =>
        Find(collection, "Name", name) is RefObject sheet ? Sheets(collection).IndexOf(sheet)
            : throw new ArgumentException($"There is no worksheet named '{name}'.");

    public static void RemoveAt(RefObject collection, int index)
    {
        List<RefObject?> sheets = Sheets(collection);
        CheckIndex(sheets, index, "index");
        if (sheets[index] is RefObject sheet)
        {
            SheetVisibility.CheckRemoval(sheet);
            Collections.Remove(sheet);
        }
        sheets.RemoveAt(index);
        ItemStore.SetElements(ItemStore.Of(collection), sheets);
        ActiveSheet.Removed(collection, index, sheets.Count);
    }

    // Moves a sheet to `index` among its siblings.
    public static void Move(RefObject sheet, int index)
    {
        if (CollectionOf(sheet) is not RefObject collection) return;
        List<RefObject?> sheets = Sheets(collection);
        CheckIndex(sheets, index, "index");
        sheets.Remove(sheet);
        sheets.Insert(index, sheet);
        ItemStore.SetElements(ItemStore.Of(collection), sheets);
    }

    public static void Swap(RefObject collection, int first, int second)
    {
        List<RefObject?> sheets = Sheets(collection);
        CheckIndex(sheets, first, "sheetIndex1");
        CheckIndex(sheets, second, "sheetIndex2");
        (sheets[first], sheets[second]) = (sheets[second], sheets[first]);
        ItemStore.SetElements(ItemStore.Of(collection), sheets);
    }

    // Orders the sheets by name, regardless of case; sheets of equal names keep their order.
    public static void SortByName(RefObject collection)
    {
        List<RefObject?> sorted = Sheets(collection)
            .OrderBy(s => s is null ? "" : Name(s), StringComparer.OrdinalIgnoreCase).ToList();
        ItemStore.SetElements(ItemStore.Of(collection), sorted);
    }

    static void CheckIndex(List<RefObject?> sheets, int index, string parameter)
    {
        if (index < 0 || index >= sheets.Count) throw VariantCollection.IndexOutOfRange(parameter);
    }

    internal static string Text(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var v) && !v.Null ? v.Text : "";
    }

    public static void Put(RefObject obj, string property, Stored value)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) bag.Values[property] = value;
    }
}
