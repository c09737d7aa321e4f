// The pivot tables of a worksheet: the worksheet's PivotTableCollection
// stores them as the items of its item store (so the generic list members
// see them too). A table keeps its source block, its base fields (one per
// source column, named by its header) and the fields of its four areas in
// order; a field belongs to at most one area, and adding it to an area
// moves it there. A copied sheet's tables are copies over the same block,
// of the copy where the source block is on the copied sheet.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class PivotModel
{
    public const string Namespace = "Varnox.Tabrix.Pivot.";
    public const string CollectionType = Namespace + "PivotTableCollection";
    public const string TableType = Namespace + "PivotTable";
    public const string FieldType = Namespace + "PivotField";
    public const string FieldsType = Namespace + "PivotFieldCollection";

    // PivotFieldType: the areas a field can be placed in; Undefined stands
    // for the base fields.
    public const int Undefined = 0, Row = 1, Column = 2, Page = 4, Data = 8;
    static readonly int[] Areas = { Row, Column, Page, Data };

    // The worksheet of each pivot table collection.
    static readonly ConditionalWeakTable<RefObject, RefObject> Sheets = new();

    public static bool IsSheetCollection(RefObject collection) => Sheets.TryGetValue(collection, out _);

    // A copy of a sheet's collection belongs to the copy of its sheet.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Sheets.TryGetValue(source, out var sheet)) Sheets.AddOrUpdate(copy, copies.Ref(sheet)!);
    }

    // A sheet's collection of `type` (its property child, made on first
    // read), known as that sheet's.
    public static RefObject SheetChild(RefObject sheet, string property, string type)
    {
        RefObject child;
        lock (sheet.Children)
            if (!sheet.Children.TryGetValue(property, out child!))
                sheet.Children[property] = child = new RefObject(type, false);
        Sheets.AddOrUpdate(child, sheet);
        return child;
    }

    public static RefObject SheetOf(RefObject collection) =>
        Sheets.TryGetValue(collection, out var sheet) ? sheet
            : throw new InvalidOperationException("The collection belongs to no worksheet.");

    public static List<RefObject?> Tables(RefObject collection) => ItemStore.Elements(ItemStore.Of(collection));

    // Adds a table over the source block with its top left cell at (row,
    // column); its index.
    public static int Add(RefObject collection, string? source, int row, int column, string? name)
    {
        CellStore.CheckCell(row, column);
        var table = new PivotTableState(PivotSource.Parse(SheetOf(collection), source), row, column);
        var obj = new RefObject(TableType, false, table);
        Worksheets.Put(obj, "Name", Behaviours.Str(name));
        table.Read();
        VariantCollection store = ItemStore.Of(collection);
        store.Items.Add(ItemStore.Item(obj));
        store.Touch();
        return store.Items.Count - 1;
    }

    public static (int Row, int Column) Cell(string? name)
    {
        try
        {
            return CellReference.Parse(name ?? throw new ArgumentNullException("destCellName"));
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, "destCellName");
        }
    }

    // The first item of a collection's store named `name`; null for none.
    public static RefObject? Named(RefObject collection, string? name) =>
        name is null ? null : Tables(collection).FirstOrDefault(t => t is not null && Worksheets.Name(t) == name);

    public static void RemoveAt(RefObject collection, int index)
    {
        List<RefObject?> tables = Tables(collection);
        if (index < 0 || index >= tables.Count) throw VariantCollection.IndexOutOfRange("index");
        tables.RemoveAt(index);
        ItemStore.SetElements(ItemStore.Of(collection), tables);
    }

    public static void Remove(RefObject collection, RefObject? table)
    {
        int index = table is null ? -1 : Tables(collection).IndexOf(table);
        if (index < 0) throw new ArgumentException("The pivot table is not in this collection.", "pivotTable");
        RemoveAt(collection, index);
    }

    public static PivotTableState State(RefObject table) =>
        table.State as PivotTableState ?? throw new InvalidOperationException("The pivot table belongs to no worksheet.");

    public static void CheckArea(int area)
    {
        if (!Areas.Contains(area)) throw new ArgumentException($"{area} is not an area of a pivot table.", "fieldType");
    }
}

// One pivot table of a sheet.
sealed class PivotTableState : ObjectState, ICopyingState
{
    public PivotTableState(PivotSource source, int row, int column)
    {
        Source = source;
        Row = row;
        Column = column;
    }

    public readonly PivotSource Source;
    public readonly int Row, Column;
    public readonly List<RefObject> BaseFields = new();
    readonly Dictionary<int, List<RefObject>> areas = new();
    readonly Dictionary<int, RefObject> collections = new();

    public override ObjectState Clone() => this;

    // A copy over the same block (of the copy of its sheet, when that sheet
    // is copied), with copies of its fields in the same areas and places.
    public ObjectState CopyIn(ObjectCopy copies)
    {
        var copy = new PivotTableState(Source.On(copies.Ref(Source.Sheet)!), Row, Column);
        copies.MapState(this, copy);
        List<RefObject> baseFields;
        List<KeyValuePair<int, List<RefObject>>> areaFields;
        List<KeyValuePair<int, RefObject>> areaCollections;
        lock (this)
        {
            baseFields = new List<RefObject>(BaseFields);
            areaFields = areas.Select(a => KeyValuePair.Create(a.Key, new List<RefObject>(a.Value))).ToList();
            areaCollections = collections.ToList();
        }
        copy.BaseFields.AddRange(baseFields.Select(copies.Of));
        foreach (var (area, fields) in areaFields) copy.areas[area] = fields.Select(copies.Of).ToList();
        foreach (var (area, collection) in areaCollections) copy.collections[area] = copies.Of(collection);
        return copy;
    }

    // The copy of the table a field or field list of this one is copied with.
    public static PivotTableState CopyOf(PivotTableState table, ObjectCopy copies) =>
        copies.StateOf(table) ?? throw new InvalidOperationException("A pivot field is copied with its pivot table only.");

    // Reads the headers of the source again: a field keeps its place and
    // takes its column's header as its name; columns the source gained add
    // fields, those it lost take their fields out of every area.
    public void Read()
    {
        List<string> headers = Source.Headers();
        lock (this)
        {
            for (int i = 0; i < headers.Count; ++i)
            {
                if (i == BaseFields.Count)
                {
                    var field = new RefObject(PivotModel.FieldType, false, new PivotFieldState(this, i));
                    Worksheets.Put(field, "BaseIndex", Behaviours.Integer(i));
                    BaseFields.Add(field);
                }
                Worksheets.Put(BaseFields[i], "Name", Behaviours.Str(headers[i]));
            }
            foreach (RefObject lost in BaseFields.Skip(headers.Count))
                foreach (List<RefObject> fields in areas.Values) fields.Remove(lost);
            BaseFields.RemoveRange(headers.Count, BaseFields.Count - headers.Count);
        }
    }

    // The fields of an area (the base fields for Undefined), in order.
    public List<RefObject> Fields(int area)
    {
        lock (this)
        {
            if (area == PivotModel.Undefined) return new List<RefObject>(BaseFields);
            return areas.TryGetValue(area, out var fields) ? new List<RefObject>(fields) : new List<RefObject>();
        }
    }

    // The area collection object, one per area.
    public RefObject Collection(int area)
    {
        lock (this)
        {
            if (!collections.TryGetValue(area, out var obj))
                collections[area] = obj = new RefObject(PivotModel.FieldsType, false, new PivotFieldList(this, area));
            return obj;
        }
    }

    public RefObject BaseField(int index)
    {
        lock (this)
        {
            if (index < 0 || index >= BaseFields.Count) throw VariantCollection.IndexOutOfRange("baseFieldIndex");
            return BaseFields[index];
        }
    }

    public RefObject FieldNamed(string? name)
    {
        lock (this)
            return BaseFields.FirstOrDefault(f => Worksheets.Name(f) == name)
                   ?? throw new ArgumentException($"The pivot table has no field named '{name}'.", "fieldName");
    }

    public RefObject OwnField(RefObject? field)
    {
        lock (this)
            return field is not null && BaseFields.Contains(field) ? field
                : throw new ArgumentException("The field is not a field of this pivot table.", "pivotField");
    }

    // Moves the field into the area, at its end; its position there.
    public int Place(RefObject field, int area)
    {
        PivotModel.CheckArea(area);
        lock (this)
        {
            foreach (List<RefObject> others in areas.Values) others.Remove(field);
            if (!areas.TryGetValue(area, out var fields)) areas[area] = fields = new List<RefObject>();
            fields.Add(field);
            return fields.Count - 1;
        }
    }

    public void Take(RefObject field, int area)
    {
        PivotModel.CheckArea(area);
        lock (this)
            if (!areas.TryGetValue(area, out var fields) || !fields.Remove(field))
                throw new ArgumentException("The field is not in that area.", "pivotField");
    }

    public void Clear(int area)
    {
        lock (this)
        {
            if (area == PivotModel.Undefined) throw new InvalidOperationException("The base fields of a pivot table cannot be cleared.");
            areas.Remove(area);
        }
    }

    public void Move(int area, int from, int to)
    {
        lock (this)
        {
            if (!areas.TryGetValue(area, out var fields)) fields = new List<RefObject>();
            if (from < 0 || from >= fields.Count) throw VariantCollection.IndexOutOfRange("currPos");
            if (to < 0 || to >= fields.Count) throw VariantCollection.IndexOutOfRange("destPos");
            RefObject field = fields[from];
            fields.RemoveAt(from);
            fields.Insert(to, field);
        }
    }

    // The area the field is in (Undefined for none) and its position there
    // (its base index for none).
    public (int Area, int Position) Where(RefObject field, int baseIndex)
    {
        lock (this)
            foreach ((int area, List<RefObject> fields) in areas)
                if (fields.IndexOf(field) is int at and >= 0) return (area, at);
        return (PivotModel.Undefined, baseIndex);
    }
}

// A field of a pivot table: its table and its column in the source.
sealed class PivotFieldState : ObjectState, ICopyingState
{
    public PivotFieldState(PivotTableState table, int baseIndex)
    {
        Table = table;
        BaseIndex = baseIndex;
    }

    public readonly PivotTableState Table;
    public readonly int BaseIndex;

    public override ObjectState Clone() => this;

    public ObjectState CopyIn(ObjectCopy copies) => new PivotFieldState(PivotTableState.CopyOf(Table, copies), BaseIndex);
}

// The fields of one area of a table (or its base fields), enumerated as
// PivotField objects.
sealed class PivotFieldList : ObjectState, IEnumerableState, ICopyingState
{
    public PivotFieldList(PivotTableState table, int area)
    {
        Table = table;
        Area = area;
    }

    public readonly PivotTableState Table;
    public readonly int Area;

    public List<RefObject> Fields => Table.Fields(Area);

    public override ObjectState Clone() => this;

    public ObjectState CopyIn(ObjectCopy copies) => new PivotFieldList(PivotTableState.CopyOf(Table, copies), Area);

    public RefObject? GetEnumerator(Call call, RefObject self) => ObjectsEnumerator.Over(Fields);
}
