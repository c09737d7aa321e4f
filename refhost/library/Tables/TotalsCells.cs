// What the totals cell of a table column shows: a label, a totals function,
// or the column's custom formula. A cell shows one thing, so a label and the
// custom function exclude each other and the one set last wins: a label set
// on a column whose function is CUSTOM takes the function off, and CUSTOM
// (or a formula put into the totals cell) takes the label off. A custom
// formula set while the function is something else is kept beside it.
namespace Varnox.Refhost;

static class TotalsCells
{
    const string Label = "TotalsRowLabel", Calculation = "TotalsCalculation";

    public static int CalculationOf(RefObject column) =>
        Bags.Get(column, Calculation) is Stored t ? (int)t.Integer : TableModel.NoTotals;

    public static void PutLabel(RefObject column, string? label)
    {
        Worksheets.Put(column, Label, Behaviours.Str(label));
        if (label is not null && CalculationOf(column) == TableFiles.Custom)
            Worksheets.Put(column, Calculation, Behaviours.Enum(TableModel.NoTotals));
    }

    public static void PutCalculation(RefObject column, int calculation)
    {
        Worksheets.Put(column, Calculation, Behaviours.Enum(calculation));
        if (calculation == TableFiles.Custom) Worksheets.Put(column, Label, Behaviours.Str(null));
    }
}
