// The behaviours of pivot tables, their fields and field collections, and
// of timelines, by .NET class and bridge member. They serve the objects of
// the model (a sheet's collections and what they made); bare objects keep
// the generic behaviour.
using System;

namespace Varnox.Refhost;

static class PivotMembers
{
    const string Sheet = Worksheets.SheetType;
    const string Tables = PivotModel.CollectionType;
    const string Table = PivotModel.TableType;
    const string Field = PivotModel.FieldType;
    const string Fields = PivotModel.FieldsType;
    const int Success = 0;  // PivotRefreshState.SUCCESS

    internal static void Register()
    {
        Behaviours.Add(Sheet, "get_PivotTables", inv =>
            Behaviours.Object(PivotModel.SheetChild(inv.This(), "PivotTables", Tables)));
        Behaviours.Add(Sheet, "get_Timelines", inv =>
            Behaviours.Object(PivotModel.SheetChild(inv.This(), "Timelines", Timelines.CollectionType)));

        Behaviours.Guard(Tables, PivotModel.IsSheetCollection);
        Behaviours.Add(Tables, inv => AddAt(inv, PivotModel.Cell(inv.TextArg(1)), 2), "call_000_Add", "call_001_Add", "call_005_Add");
        Behaviours.Add(Tables, inv => AddAt(inv, (inv.IntArg(1), inv.IntArg(2)), 3), "call_002_Add", "call_003_Add", "call_004_Add");
        Behaviours.Add(Tables, "call_000_Get", inv => Behaviours.Object(PivotModel.Named(inv.This(), inv.TextArg(0))));
        Behaviours.Add(Tables, inv => Behaviours.Done(() => PivotModel.Remove(inv.This(), inv.ObjectArg(0))),
                       "call_000_RemovePivotTable", "call_000_RemovePivotTableData");
        Behaviours.Add(Tables, inv => Behaviours.Done(() => PivotModel.RemoveAt(inv.This(), inv.IntArg(0))),
                       "call_000_RemoveByIndex", "call_000_RemoveAt");

        Behaviours.Guard(Table, t => t.State is PivotTableState);
        Behaviours.Add(Table, "get_BaseFields", inv => Area(inv, PivotModel.Undefined));
        Behaviours.Add(Table, "get_RowFields", inv => Area(inv, PivotModel.Row));
        Behaviours.Add(Table, "get_ColumnFields", inv => Area(inv, PivotModel.Column));
        Behaviours.Add(Table, "get_PageFields", inv => Area(inv, PivotModel.Page));
        Behaviours.Add(Table, "get_DataFields", inv => Area(inv, PivotModel.Data));
        Behaviours.Add(Table, inv => Area(inv, inv.IntArg(0)), "call_000_GetFields", "call_000_Fields");
        Behaviours.Add(Table, "call_000_AddFieldToArea", inv => Place(inv, TableOf(inv).FieldNamed(inv.TextArg(1))));
        Behaviours.Add(Table, "call_001_AddFieldToArea", inv => Place(inv, TableOf(inv).BaseField(inv.IntArg(1))));
        Behaviours.Add(Table, "call_002_AddFieldToArea", inv => Place(inv, TableOf(inv).OwnField(inv.ObjectArg(1))));
        Behaviours.Add(Table, "call_000_RemoveField", inv => Take(inv, TableOf(inv).FieldNamed(inv.TextArg(1))));
        Behaviours.Add(Table, "call_001_RemoveField", inv => Take(inv, TableOf(inv).BaseField(inv.IntArg(1))));
        Behaviours.Add(Table, "call_002_RemoveField", inv => Take(inv, TableOf(inv).OwnField(inv.ObjectArg(1))));
        Behaviours.Add(Table, inv => Reread(inv, Behaviours.Enum(Success)), "call_000_RefreshData", "call_001_RefreshData");
        Behaviours.Add(Table, inv => Reread(inv, null), "call_000_CalculateData", "call_001_CalculateData");

        Behaviours.Guard(Field, f => f.State is PivotFieldState);
        Behaviours.Add(Field, "get_RegionType", inv => Behaviours.Enum(Where(inv).Area));
        Behaviours.Add(Field, "get_Position", inv => Behaviours.Integer(Where(inv).Position));

        Behaviours.Guard(Fields, c => c.State is PivotFieldList);
        Behaviours.Add(Fields, "get_Count", inv => Behaviours.Integer(ListOf(inv).Fields.Count));
        Behaviours.Add(Fields, "get_Type", inv => Behaviours.Enum(ListOf(inv).Area));
        Behaviours.Add(Fields, "btp_SqGetItem", inv =>
            Behaviours.Object(ListOf(inv).Fields is var f && inv.IntArg(0) is int i && i >= 0 && i < f.Count ? f[i] : null));
        Behaviours.Add(Fields, "call_000_Get", inv =>
            Behaviours.Object(ListOf(inv).Fields.Find(f => Worksheets.Name(f) == inv.TextArg(0))));
        Behaviours.Add(Fields, "call_000_Add", inv => AddToList(inv, ListOf(inv).Table.OwnField(inv.ObjectArg(0))));
        Behaviours.Add(Fields, "call_000_AddByBaseIndex", inv => AddToList(inv, ListOf(inv).Table.BaseField(inv.IntArg(0))));
        Behaviours.Add(Fields, "call_000_Clear", inv => Behaviours.Done(() => ListOf(inv).Table.Clear(ListOf(inv).Area)));
        Behaviours.Add(Fields, "call_000_Move", inv =>
            Behaviours.Done(() => ListOf(inv).Table.Move(ListOf(inv).Area, inv.IntArg(0), inv.IntArg(1))));

        Timelines.Register();
    }

    static PivotTableState TableOf(Invocation inv) => PivotModel.State(inv.This());

    static PivotFieldList ListOf(Invocation inv) => (PivotFieldList)inv.This().State!;

    static (int Area, int Position) Where(Invocation inv)
    {
        var field = (PivotFieldState)inv.This().State!;
        return field.Table.Where(inv.This(), field.BaseIndex);
    }

    // A table over the source text (argument 0) at the cell, named by argument `nameAt`.
    static Stored? AddAt(Invocation inv, (int Row, int Column) cell, int nameAt) =>
        Behaviours.Integer(PivotModel.Add(inv.This(), inv.TextArg(0), cell.Row, cell.Column, inv.TextArg(nameAt)));

    static Stored? Area(Invocation inv, int area)
    {
        if (area != PivotModel.Undefined) PivotModel.CheckArea(area);
        return Behaviours.Object(TableOf(inv).Collection(area));
    }

    static Stored? Place(Invocation inv, RefObject field) => Behaviours.Integer(TableOf(inv).Place(field, inv.IntArg(0)));

    static Stored? Take(Invocation inv, RefObject field) => Behaviours.Done(() => TableOf(inv).Take(field, inv.IntArg(0)));

    static Stored? AddToList(Invocation inv, RefObject field)
    {
        PivotFieldList list = ListOf(inv);
        if (list.Area == PivotModel.Undefined) throw new InvalidOperationException("Fields cannot be added to the base fields.");
        return Behaviours.Integer(list.Table.Place(field, list.Area));
    }

    // Refreshing and calculating read the source cells again.
    static Stored? Reread(Invocation inv, Stored? result)
    {
        TableOf(inv).Read();
        return result;
    }
}
