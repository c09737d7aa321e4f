// The behaviours of tables, their columns and column collections, by .NET
// class and bridge member. They serve the objects of the model (a sheet's
// collection and what it made); bare objects keep the generic behaviour.
using System;
using System.Linq;

namespace Varnox.Refhost;

static class TableMembers
{
    const string Sheet = Worksheets.SheetType;
    const string Tables = TableModel.CollectionType;
    const string Table = TableModel.TableType;
    const string Column = TableModel.ColumnType;
    const string Columns = TableModel.ColumnsType;

    internal static void Register()
    {
        Behaviours.Add(Sheet, "get_ListObjects", inv => Behaviours.Object(TableModel.CollectionOf(inv.This())));
        // The table a cell lies in; null for none.
        Behaviours.Add(CellStore.CellType, "call_000_GetTable", inv =>
        {
            CellEntry e = CellStore.EntryOf(inv.This());
            RefObject? sheet = SheetCells.SheetOf(e.Store);
            return Behaviours.Object(sheet is null ? null : TableModel.OfSheet(sheet).FirstOrDefault(t => t.Covers(e.Row, e.Column))?.Table);
        });

        Behaviours.Guard(Tables, PivotModel.IsSheetCollection);
        Behaviours.Add(Tables, "call_000_Add", inv => Behaviours.Integer(TableModel.Add(inv.This(), Corners(inv), inv.BoolArg(4))));
        Behaviours.Add(Tables, "call_001_Add", inv =>
        {
            (int r1, int c1) = Cell(inv.TextArg(0), "startCell");
            (int r2, int c2) = Cell(inv.TextArg(1), "endCell");
            return Behaviours.Integer(TableModel.Add(inv.This(), TableModel.Block(r1, c1, r2, c2), inv.BoolArg(2)));
        });
        Behaviours.Add(Tables, "call_000_Get", inv => Behaviours.Object(TableModel.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(Tables, "call_001_Get", inv => Behaviours.Object(TableModel.Named(inv.This(), inv.TextArg(0))));
        Behaviours.Add(Tables, "call_000_UpdateColumnName", inv => Behaviours.Done(() =>
        {
            foreach (RefObject? t in TableModel.Tables(inv.This())) if (t?.State is ListObjectState s) Reread(s);
        }));

        Behaviours.Guard(Table, t => t.State is ListObjectState);
        Behaviours.Add(Table, "get_StartRow", inv => Behaviours.Integer(State(inv).StartRow));
        Behaviours.Add(Table, "get_StartColumn", inv => Behaviours.Integer(State(inv).StartColumn));
        Behaviours.Add(Table, "get_EndRow", inv => Behaviours.Integer(State(inv).EndRow));
        Behaviours.Add(Table, "get_EndColumn", inv => Behaviours.Integer(State(inv).EndColumn));
        Behaviours.Add(Table, "get_ListColumns", inv => Behaviours.Object(State(inv).ColumnsObject));
        Behaviours.Add(Table, "get_ShowHeaderRow", inv => Behaviours.Bool(State(inv).HeaderRow));
        Behaviours.Add(Table, "set_ShowHeaderRow", inv => Behaviours.Done(() => TableModel.ShowHeader(State(inv), inv.BoolArg(0))));
        Behaviours.Add(Table, "get_ShowTotals", inv => Behaviours.Bool(State(inv).TotalsRow));
        Behaviours.Add(Table, "set_ShowTotals", inv => Behaviours.Done(() => TableModel.ShowTotals(State(inv), inv.BoolArg(0))));
        Behaviours.Add(Table, "set_DisplayName", inv => Behaviours.Done(() =>
        {
            ListObjectState s = State(inv);
            TableModel.CheckName(s.Sheet, inv.TextArg(0), s.Table);
            Worksheets.Put(s.Table, "DisplayName", Behaviours.Str(inv.TextArg(0)));
        }));
        Behaviours.Add(Table, "get_DataRange", inv =>
        {
            ListObjectState s = State(inv);
            (int first, int last) = s.DataRows;
            return Behaviours.Object(last < first ? null : RangeOf(s, first, s.StartColumn, last, s.EndColumn));
        });
        Behaviours.Add(Table, "call_000_UpdateColumnName", inv => Behaviours.Done(() => Reread(State(inv))));
        Behaviours.Add(Table, "call_000_Resize", inv => Behaviours.Done(() => TableModel.Resize(State(inv), Corners(inv), inv.BoolArg(4))));
        Behaviours.Add(Table, "call_000_PutCellValue", inv => PutValue(inv, label: false));
        Behaviours.Add(Table, "call_001_PutCellValue", inv => PutValue(inv, inv.BoolArg(3)));
        Behaviours.Add(Table, "call_000_PutCellFormula", inv => PutFormula(inv, totals: false));
        Behaviours.Add(Table, "call_001_PutCellFormula", inv => PutFormula(inv, inv.BoolArg(3)));
        Behaviours.Add(Table, inv => Behaviours.Done(() => TableModel.Remove(State(inv))), "call_000_ConvertToRange", "call_001_ConvertToRange");

        Behaviours.Guard(Columns, c => c.State is ListColumnsOwner);
        Behaviours.Add(Columns, "call_000_Get", inv => Behaviours.Object(Owner(inv).Column(inv.IntArg(0))));
        Behaviours.Add(Columns, "call_001_Get", inv => Behaviours.Object(Owner(inv).ColumnNamed(inv.TextArg(0))));

        Behaviours.Guard(Column, c => c.State is ListColumnState);
        Behaviours.Add(Column, "set_Name", inv => Behaviours.Done(() => TableOf(inv).Rename(inv.This(), inv.TextArg(0))));
        Behaviours.Add(Column, "get_Range", inv =>
        {
            ListObjectState s = TableOf(inv);
            int k = s.Columns.IndexOf(inv.This());
            return Behaviours.Object(k < 0 ? null : RangeOf(s, s.StartRow, s.StartColumn + k, s.EndRow, s.StartColumn + k));
        });
        Behaviours.Add(Column, "set_TotalsRowLabel", inv => Behaviours.Done(() => TotalsCells.PutLabel(inv.This(), inv.TextArg(0))));
        Behaviours.Add(Column, "set_TotalsCalculation", inv => Behaviours.Done(() => TotalsCells.PutCalculation(inv.This(), inv.IntArg(0))));
        Behaviours.Add(Column, "call_000_SetCustomTotalsRowFormula", inv =>
            Behaviours.Done(() => Worksheets.Put(inv.This(), TableFiles.CustomTotals, Behaviours.Str(inv.TextArg(0)))));
        Behaviours.Add(Column, "call_000_GetCustomTotalsRowFormula", inv =>
            Behaviours.Str(Bags.Get(inv.This(), TableFiles.CustomTotals) is { Null: false } f ? f.Text : ""));

        Slicers.Register();
    }

    // The block of a member's first four arguments.
    static (int, int, int, int) Corners(Invocation inv) => TableModel.Block(inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3));

    static (int Row, int Column) Cell(string? name, string parameter) => CellReference.ParseArgument(name?.Replace("$", ""), parameter);

    static ListObjectState State(Invocation inv) => (ListObjectState)inv.This().State!;

    static ListObjectState Owner(Invocation inv) => ((ListColumnsOwner)inv.This().State!).Table;

    static ListObjectState TableOf(Invocation inv) => ((ListColumnState)inv.This().State!).Table;

    static RefObject RangeOf(ListObjectState s, int firstRow, int firstColumn, int lastRow, int lastColumn) =>
        RangeMembers.New(CellStore.Of(WorkbookContent.CellsOf(s.Sheet)), firstRow, firstColumn,
                         lastRow - firstRow + 1, lastColumn - firstColumn + 1);

    // A value into the table's cell at the offsets; a totals-row label also
    // names the totals of its column.
    static Stored? PutValue(Invocation inv, bool label)
    {
        ListObjectState s = State(inv);
        RefObject? column = label ? TotalsColumn(s, inv.IntArg(0), inv.IntArg(1)) : null;
        CellEntry e = s.CellAt(inv.IntArg(0), inv.IntArg(1));
        CellMembers.Put(e, inv.ValueArg(2));
        if (column is not null)
            lock (e.Store) TotalsCells.PutLabel(column, e.DisplayText);
        return null;
    }

    // A formula into the table's cell at the offsets; a totals-row formula
    // also becomes the custom totals function of its column.
    static Stored? PutFormula(Invocation inv, bool totals)
    {
        ListObjectState s = State(inv);
        RefObject? column = totals ? TotalsColumn(s, inv.IntArg(0), inv.IntArg(1)) : null;
        string? formula = inv.TextArg(2);
        CellMembers.SetFormula(s.CellAt(inv.IntArg(0), inv.IntArg(1)), formula, null);
        if (column is not null)
        {
            Worksheets.Put(column, TableFiles.CustomTotals, Behaviours.Str(formula?.TrimStart('=')));
            TotalsCells.PutCalculation(column, TableFiles.Custom);
        }
        return null;
    }

    // The column of a cell of the totals row; ArgumentException for a cell elsewhere.
    static RefObject TotalsColumn(ListObjectState s, int rowOffset, int columnOffset)
    {
        if (!s.TotalsRow || s.StartRow + rowOffset != s.EndRow)
            throw new ArgumentException($"The row offset {rowOffset} is not that of the totals row of the table.", "rowOffset");
        return s.Column(columnOffset);
    }

    // The header cells name the columns again.
    static void Reread(ListObjectState s)
    {
        if (s.HeaderRow) s.NameColumns(s.HeaderTexts());
    }
}
