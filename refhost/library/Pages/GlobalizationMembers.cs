// The globalization settings (Varnox.Tabrix.GlobalizationSettings, the
// settings module's PivotGlobalizationSettings) answer the library's English
// texts and separators; their settable kinds keep the texts set on them, per
// object and argument, and answer the defaults for the others.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Numerics;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class GlobalizationMembers
{
    const string Book = "Varnox.Tabrix.GlobalizationSettings";
    const string SettableBook = "Varnox.Tabrix.SettableGlobalizationSettings";
    const string Pivot = "Varnox.Tabrix.Settings.PivotGlobalizationSettings";
    const string SettablePivot = "Varnox.Tabrix.SettablePivotGlobalizationSettings";
    const string SettableChart = "Varnox.Tabrix.SettableChartGlobalizationSettings";

    // The texts set on a settable object, by member stem and argument.
    static readonly ConditionalWeakTable<RefObject, Dictionary<string, string?>> Set = new();

    // The ConsolidationFunction values' names, and those of the
    // PivotFieldSubtotalType flags by bit.
    static readonly string[] Functions =
        { "Sum", "Count", "Average", "Max", "Min", "Product", "Count", "StdDev", "StdDevp", "Var", "Varp", "Distinct Count" };
    static readonly string[] SubtotalFlags =
        { "Total", "Sum", "Count", "Average", "Max", "Min", "Product", "Count", "StdDev", "StdDevp", "Var", "Varp" };

    static string Function(int function, bool grand)
    {
        string name = function > 0 && function < Functions.Length ? Functions[function] : "Total";
        return grand ? "Grand " + name : name;
    }

    static string Subtotal(int flag)
    {
        int bit = flag > 0 && (flag & (flag - 1)) == 0 ? BitOperations.Log2((uint)flag) : 0;
        return bit < SubtotalFlags.Length ? SubtotalFlags[bit] : "Total";
    }

    // Texts by member stem: their default, from the arguments before the text.
    static readonly (string Stem, Func<Invocation, string?> Default)[] BookTexts =
    {
        ("PivotTotalName", _ => "Total"),
        ("PivotGrandTotalName", _ => "Grand Total"),
        ("MultipleItemsName", _ => "(Multiple Items)"),
        ("AllName", _ => "(All)"),
        ("ProtectionNameOfPivotTable", _ => "PivotTable"),
        ("ColumnLabelsOfPivotTable", _ => "Column Labels"),
        ("RowLabelsNameOfPivotTable", _ => "Row Labels"),
        ("EmptyDataName", _ => "(blank)"),
        ("DataFieldHeaderNameOfPivotTable", _ => "Values"),
        ("SubTotalName", inv => Subtotal(inv.IntArg(0))),
        ("TotalName", inv => Function(inv.IntArg(0), false)),
        ("GrandTotalName", inv => Function(inv.IntArg(0), true)),
        ("DefaultSheetName", _ => "Sheet"),
        ("TableRowTypeOfHeaders", _ => "Headers"),
        ("TableRowTypeOfData", _ => "Data"),
        ("TableRowTypeOfAll", _ => "All"),
        ("TableRowTypeOfTotals", _ => "Totals"),
        ("TableRowTypeOfCurrent", _ => "This Row"),
        ("ErrorValueString", inv => inv.TextArg(0)),
        ("BooleanValueString", inv => inv.BoolArg(0) ? "TRUE" : "FALSE"),
        ("LocalFunctionName", inv => inv.TextArg(0)),
        ("StandardFunctionName", inv => inv.TextArg(0)),
        ("LocalBuiltInName", inv => inv.TextArg(0)),
        ("StandardBuiltInName", inv => inv.TextArg(0)),
        ("StandardHeaderFooterFontStyleName", inv => inv.TextArg(0)),
        ("CommentTitleName", _ => ""),
    };

    static readonly (string Stem, Func<Invocation, string?> Default)[] PivotTexts =
    {
        ("TextOfTotal", _ => "Total"),
        ("TextOfGrandTotal", _ => "Grand Total"),
        ("TextOfMultipleItems", _ => "(Multiple Items)"),
        ("TextOfAll", _ => "(All)"),
        ("TextOfProtection", _ => "PivotTable"),
        ("TextOfProtectedName", inv => inv.TextArg(0)),
        ("TextOfColumnLabels", _ => "Column Labels"),
        ("TextOfRowLabels", _ => "Row Labels"),
        ("TextOfEmptyData", _ => "(blank)"),
        ("TextOfDataFieldHeader", _ => "Values"),
        ("TextOfYears", _ => "Years"),
        ("TextOfQuarters", _ => "Quarters"),
        ("TextOfMonths", _ => "Months"),
        ("TextOfDays", _ => "Days"),
        ("TextOfHours", _ => "Hours"),
        ("TextOfMinutes", _ => "Minutes"),
        ("TextOfSeconds", _ => "Seconds"),
        ("TextOfRange", _ => "Range"),
        ("TextOfAllPeriods", _ => "All Periods"),
        ("TextOfSubTotal", inv => Subtotal(inv.IntArg(0))),
    };

    static readonly (string Stem, Func<Invocation, string?> Default)[] ChartTexts =
    {
        ("SeriesName", _ => "Series"),
        ("ChartTitleName", _ => "Chart Title"),
        ("LegendIncreaseName", _ => "Increase"),
        ("LegendDecreaseName", _ => "Decrease"),
        ("LegendTotalName", _ => "Total"),
        ("AxisTitleName", _ => "Axis Title"),
        ("OtherName", _ => "Other"),
        ("AxisUnitName", _ => ""),
    };

    // The separators and their defaults.
    static readonly (string Name, char Default)[] Separators =
        { ("ListSeparator", ','), ("RowSeparatorOfFormulaArray", ';'), ("ColumnSeparatorOfFormulaArray", ',') };

    static readonly string[] Months = CultureInfo.InvariantCulture.DateTimeFormat.AbbreviatedMonthNames[..12];

    public static void Register()
    {
        Texts(BookTexts, Book, SettableBook);
        Texts(PivotTexts, Pivot, SettablePivot);
        Texts(ChartTexts, SettableChart, SettableChart);

        // A function or built-in name set both ways answers its inverse too.
        foreach (var (name, inverse) in new[] { ("LocalFunctionName", "StandardFunctionName"), ("StandardFunctionName", "LocalFunctionName"),
                                                ("LocalBuiltInName", "StandardBuiltInName"), ("StandardBuiltInName", "LocalBuiltInName") })
            Behaviours.Add(SettableBook, "call_000_Set" + name, inv =>
            {
                Keep(inv.This(), Key(name, inv, 1), inv.TextArg(1));
                if (inv.BoolArg(2)) Keep(inv.This(), inverse + "|" + inv.TextArg(1), inv.TextArg(0));
                return null;
            });

        foreach (var (name, unit) in Separators)
        {
            foreach (string type in new[] { Book, SettableBook })
                Behaviours.Add(type, "get_" + name, inv => Behaviours.Integer(Text(inv.This(), name) is { Length: 1 } c ? c[0] : unit));
            Behaviours.Add(SettableBook, "call_000_Set" + name, inv =>
            {
                Keep(inv.This(), name, ((char)inv.Args.Value(0).Integer).ToString());
                return null;
            });
        }

        Behaviours.Add(Book, "call_000_Compare", inv => Behaviours.Integer(Math.Sign(string.Compare(
            inv.TextArg(0), inv.TextArg(1), CultureInfo.InvariantCulture, inv.BoolArg(2) ? CompareOptions.IgnoreCase : CompareOptions.None))));

        Behaviours.Add(Pivot, "call_000_GetShortTextOf12Months", _ => Texts(Months));
        Behaviours.Add(Pivot, "call_000_GetTextOf4Quaters", _ => Texts(new[] { "Qtr1", "Qtr2", "Qtr3", "Qtr4" }));
    }

    // Getters on both kinds; setters on the settable kind: the last argument
    // is the text, the ones before it name what it is for.
    static void Texts((string Stem, Func<Invocation, string?> Default)[] texts, string type, string settable)
    {
        foreach (var (stem, fallback) in texts)
        {
            Behaviour get = inv =>
                Behaviours.Str(Text(inv.This(), Key(stem, inv, inv.Args.Count), out string? text) ? text : fallback(inv));
            Behaviours.Add(type, "call_000_Get" + stem, get);
            Behaviours.Add(settable, "call_000_Get" + stem, get);
            Behaviours.Add(settable, "call_000_Set" + stem, inv =>
            {
                Keep(inv.This(), Key(stem, inv, inv.Args.Count - 1), inv.TextArg(inv.Args.Count - 1));
                return null;
            });
        }
    }

    // The stem and the first `count` arguments.
    static string Key(string stem, Invocation inv, int count)
    {
        var parts = new List<string> { stem };
        for (int i = 0; i < count; ++i)
        {
            Stored v = inv.Args.Value(i);
            parts.Add(v.Kind == StoredKind.Str ? (v.Null ? "\0" : v.Text) : v.Integer.ToString(CultureInfo.InvariantCulture));
        }
        return string.Join("|", parts);
    }

    static Dictionary<string, string?> TextsOf(RefObject settings) => Set.GetValue(settings, _ => new());

    static void Keep(RefObject settings, string key, string? text)
    {
        var texts = TextsOf(settings);
        lock (texts) texts[key] = text;
    }

    static bool Text(RefObject settings, string key, out string? text)
    {
        var texts = TextsOf(settings);
        lock (texts) return texts.TryGetValue(key, out text);
    }

    static string? Text(RefObject settings, string key) => Text(settings, key, out string? text) ? text : null;

    static Stored Texts(string[] texts)
    {
        RefObject array = Catalog.Array_CBE911FC.NewObject();
        var state = (ArrayState)array.State!;
        lock (state)
            foreach (string text in texts) state.Items.Add(Behaviours.Str(text));
        return Behaviours.Object(array);
    }
}
