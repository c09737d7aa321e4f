// Formula calculation of a workbook and the outline settings of a sheet.
// The reference library computes no formula results: a calculation keeps
// the cells as they are and records what it was asked, the settings of the
// options read when the call was made (as .NET reads them then).
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

// What a workbook's last calculation was given.
sealed record CalculationRequest(bool IgnoreError, bool Recursive, int CalcStackSize, int PrecisionStrategy,
                                 RefObject? Options);

static class Calculation
{
    static readonly ConditionalWeakTable<RefObject, CalculationRequest> Last = new();

    public static CalculationRequest? LastOf(RefObject workbook) => Last.TryGetValue(workbook, out var request) ? request : null;

    static Stored? Record(Invocation inv, bool ignoreError, RefObject? options)
    {
        CalculationRequest request = options is null
            ? new CalculationRequest(ignoreError, true, 0, 0, null)
            : new CalculationRequest(Owned.Get(options, "IgnoreError")?.Integer is not null and not 0,
                                     Owned.Get(options, "Recursive")?.Integer is not null and not 0,
                                     Owned.Int(options, "CalcStackSize"), Owned.Int(options, "PrecisionStrategy"), options);
        Last.AddOrUpdate(inv.This(), request);
        return null;
    }

    internal static void Register()
    {
        const string Book = Worksheets.WorkbookType;
        Behaviours.Add(Book, "call_000_CalculateFormula", inv => Record(inv, true, null));
        Behaviours.Add(Book, "call_001_CalculateFormula", inv => Record(inv, inv.BoolArg(0), null));
        Behaviours.Add(Book, "call_002_CalculateFormula", inv => Record(inv, false, inv.ObjectArg(0)));

        // A sheet's outline puts summary rows below and summary columns to the right until told otherwise.
        Behaviours.Add(Worksheets.SheetType, "get_Outline", inv =>
        {
            RefObject sheet = inv.This();
            lock (sheet.Children)
            {
                if (sheet.Children.TryGetValue("Outline", out var existing)) return Behaviours.Object(existing);
                var outline = new RefObject("Varnox.Tabrix.Outline", false);
                Owned.Put(outline, "SummaryRowBelow", Behaviours.Bool(true));
                Owned.Put(outline, "SummaryColumnRight", Behaviours.Bool(true));
                sheet.Children["Outline"] = outline;
                return Behaviours.Object(outline);
            }
        });
    }
}
