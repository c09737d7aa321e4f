// Varnox.Tabrix.AutoFilter: the filtered range of a worksheet (an A1 area)
// and its filter columns, one per field (the column's offset in the range),
// each holding the criteria last given for it: a value list
// (MultipleFilterCollection), custom comparisons (CustomFilterCollection), a
// top-N or a dynamic filter. Filtering rows is not done: the criteria are
// kept and read back.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class AutoFilterMembers
{
    const string T = "Varnox.Tabrix.AutoFilter";
    const string Columns = "Varnox.Tabrix.FilterColumnCollection";
    const string ValueList = "Varnox.Tabrix.MultipleFilterCollection";

    // FilterType values.
    const int CustomFilters = 1, DynamicFilterKind = 2, MultipleFilters = 3, Top10 = 5, NoFilter = 6;

    public static void Register()
    {
        Behaviours.Add(T, "set_Range", inv => SetRange(inv.This(), inv.TextArg(0)));
        Behaviours.Add(T, "call_000_SetRange", inv =>
        {
            int row = inv.IntArg(0), start = inv.IntArg(1), end = inv.IntArg(2);
            CellStore.CheckCell(row, start);
            CellStore.CheckCell(row, end);
            if (start > end) throw new ArgumentException($"Invalid columns: {start} to {end}.", "start_column");
            return SetRange(inv.This(), CellReference.AreaName(row, start, row, end));
        });
        Behaviours.Add(T, inv => Behaviours.Object(AreaOf(inv.This())), "call_000_GetCellArea", "call_001_GetCellArea");

        Behaviours.Add(T, "call_000_AddFilter", inv => AddValue(inv, replace: false));
        Behaviours.Add(T, "call_000_Filter", inv => AddValue(inv, replace: true));
        Behaviours.Add(T, "call_000_MatchBlanks", inv =>
        {
            RefObject values = ValueListOf(Column(inv.This(), inv.IntArg(0)));
            Worksheets.Put(values, "MatchBlank", Behaviours.Bool(true));
            return null;
        });
        Behaviours.Add(T, "call_000_RemoveFilter", inv =>
        {
            if (FilterOf(Column(inv.This(), inv.IntArg(0))) is { TypeName: ValueList } values)
                RemoveText(ItemStore.Of(values), inv.TextArg(1));
            return null;
        });
        Behaviours.Add(T, "call_001_RemoveFilter", inv => RemoveColumn(inv.This(), inv.IntArg(0)));
        Behaviours.Add(T, "call_000_ShowAll", inv =>
        {
            VariantCollection store = ItemStore.Of(ColumnsOf(inv.This()));
            lock (store) store.SetItems(new List<Value>());
            return null;
        });

        Behaviours.Add(T, "call_000_Custom", inv =>
            Custom(inv, (inv.IntArg(1), inv.ValueArg(2))));
        Behaviours.Add(T, "call_001_Custom", inv =>
            Custom(inv, (inv.IntArg(1), inv.ValueArg(2)), (inv.IntArg(4), inv.ValueArg(5)), inv.BoolArg(3)));
        Behaviours.Add(T, "call_000_FilterTop10", inv =>
        {
            RefObject top = Catalog.Find("Varnox.Tabrix.Top10Filter")!.NewObject();
            Worksheets.Put(top, "IsTop", Behaviours.Bool(inv.BoolArg(1)));
            Worksheets.Put(top, "IsPercent", Behaviours.Bool(inv.BoolArg(2)));
            Worksheets.Put(top, "Items", Behaviours.Integer(inv.IntArg(3)));
            return SetFilter(Column(inv.This(), inv.IntArg(0)), Top10, top);
        });
        Behaviours.Add(T, "call_000_DynamicFilter", inv =>
        {
            RefObject dynamic = Catalog.Find("Varnox.Tabrix.DynamicFilter")!.NewObject();
            Worksheets.Put(dynamic, "DynamicFilterType", Behaviours.Enum(inv.IntArg(1)));
            return SetFilter(Column(inv.This(), inv.IntArg(0)), DynamicFilterKind, dynamic);
        });

        Behaviours.Add(Columns, "call_000_GetByIndex", inv => Behaviours.Object(ColumnIn(inv.This(), inv.IntArg(0), null)));
        Behaviours.Add(ValueList, "call_000_Add", inv =>
        {
            AddText(ItemStore.Of(inv.This()), inv.TextArg(0));
            return null;
        });
    }

    // A range is an A1 area ("A1:C10") or one cell; null or empty removes it.
    static Stored? SetRange(RefObject filter, string? range)
    {
        if (string.IsNullOrEmpty(range))
        {
            Worksheets.Put(filter, "Range", Behaviours.Str(null));
            return null;
        }
        Area(range);
        Worksheets.Put(filter, "Range", Behaviours.Str(range.ToUpperInvariant()));
        return null;
    }

    static (int StartRow, int StartColumn, int EndRow, int EndColumn) Area(string range)
    {
        try
        {
            return CellReference.ParseArea(range);
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, "value");
        }
    }

    static string? RangeOf(RefObject filter) => PagesBehaviours.StoredOf(filter, "Range") is { Null: false } s ? s.Text : null;

    static RefObject AreaOf(RefObject filter)
    {
        string range = RangeOf(filter) ?? throw new InvalidOperationException("The auto-filter has no range.");
        var (startRow, startColumn, endRow, endColumn) = Area(range);
        return CellAreaMembers.New(startRow, startColumn, endRow, endColumn);
    }

    // The auto-filter's column collection: the same child its property hands out.
    static RefObject ColumnsOf(RefObject filter)
    {
        lock (filter.Children)
        {
            if (!filter.Children.TryGetValue("FilterColumns", out var columns))
                filter.Children["FilterColumns"] = columns = Catalog.Find(Columns)!.NewObject();
            return columns;
        }
    }

    // The filter column of a field, made (in field order) when it has none;
    // a field must lie within the range, when there is one.
    static RefObject Column(RefObject filter, int field)
    {
        int? width = null;
        if (RangeOf(filter) is string range)
        {
            var (_, startColumn, _, endColumn) = Area(range);
            width = endColumn - startColumn + 1;
        }
        return ColumnIn(ColumnsOf(filter), field, width);
    }

    static RefObject ColumnIn(RefObject columns, int field, int? width)
    {
        if (field < 0 || field >= (width ?? CellReference.MaxColumns))
            throw new ArgumentException($"Invalid field index: {field}.", "field_index");
        VariantCollection store = ItemStore.Of(columns);
        lock (store)
        {
            List<RefObject?> elements = ItemStore.Elements(store);
            int at = 0;
            for (; at < elements.Count; ++at)
            {
                long? index = elements[at] is RefObject e ? PagesBehaviours.StoredOf(e, "FieldIndex")?.Integer ?? 0 : null;
                if (index == field) return elements[at]!;
                if (index > field) break;
            }
            RefObject column = Catalog.Find("Varnox.Tabrix.FilterColumn")!.NewObject();
            Worksheets.Put(column, "FieldIndex", Behaviours.Integer(field));
            Worksheets.Put(column, "FilterType", Behaviours.Enum(NoFilter));
            Worksheets.Put(column, "IsDropdownVisible", Behaviours.Bool(true));
            store.Items.Insert(at, ItemStore.Item(column));
            store.Touch();
            return column;
        }
    }

    static Stored? RemoveColumn(RefObject filter, int field)
    {
        VariantCollection store = ItemStore.Of(ColumnsOf(filter));
        lock (store)
        {
            var items = new List<Value>(store.Items);
            items.RemoveAll(v => v.Object is RefObject e && PagesBehaviours.StoredOf(e, "FieldIndex")?.Integer == field);
            store.SetItems(items);
        }
        return null;
    }

    static RefObject? FilterOf(RefObject column) => PagesBehaviours.StoredOf(column, "Filter")?.Variant?.Object;

    static Stored? SetFilter(RefObject column, int type, RefObject filter)
    {
        Worksheets.Put(column, "FilterType", Behaviours.Enum(type));
        Worksheets.Put(column, "Filter", Behaviours.Variant(new Value { Kind = ValueKind.Object, Object = filter }));
        return null;
    }

    // The column's value list, made when its filter is of another kind.
    static RefObject ValueListOf(RefObject column)
    {
        if (FilterOf(column) is { TypeName: ValueList } values) return values;
        values = Catalog.Find(ValueList)!.NewObject();
        SetFilter(column, MultipleFilters, values);
        return values;
    }

    static Stored? AddValue(Invocation inv, bool replace)
    {
        RefObject values = ValueListOf(Column(inv.This(), inv.IntArg(0)));
        VariantCollection store = ItemStore.Of(values);
        if (replace)
            lock (store) store.SetItems(new List<Value>());
        AddText(store, inv.TextArg(1));
        return null;
    }

    // A value list holds each text (or null) once.
    static void AddText(VariantCollection store, string? text)
    {
        lock (store)
        {
            if (store.Items.Exists(v => IsText(v, text))) return;
            store.Items.Add(text is null ? new Value() : new Value { Kind = ValueKind.String, Text = text });
            store.Touch();
        }
    }

    static bool IsText(Value v, string? text) => text is null ? v.Kind == ValueKind.Null : v.Kind == ValueKind.String && v.Text == text;

    static void RemoveText(VariantCollection store, string? text)
    {
        lock (store)
        {
            var items = new List<Value>(store.Items);
            items.RemoveAll(v => IsText(v, text));
            store.SetItems(items);
        }
    }

    // Custom comparisons: one or two (operator, criteria), joined by and or or.
    static Stored? Custom(Invocation inv, (int Operator, Value Criteria) first, (int Operator, Value Criteria)? second = null, bool both = false)
    {
        RefObject custom = Catalog.Find("Varnox.Tabrix.CustomFilterCollection")!.NewObject();
        Worksheets.Put(custom, "And", Behaviours.Bool(both));
        VariantCollection store = ItemStore.Of(custom);
        lock (store)
        {
            foreach (var (op, criteria) in second is null ? new[] { first } : new[] { first, second.Value })
            {
                RefObject comparison = Catalog.Find("Varnox.Tabrix.CustomFilter")!.NewObject();
                Worksheets.Put(comparison, "FilterOperatorType", Behaviours.Enum(op));
                Worksheets.Put(comparison, "Criteria", Behaviours.Variant(criteria));
                store.Items.Add(ItemStore.Item(comparison));
            }
            store.Touch();
        }
        return SetFilter(Column(inv.This(), inv.IntArg(0)), CustomFilters, custom);
    }
}
