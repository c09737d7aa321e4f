// Varnox.Tabrix.PageSetup: what a new page setup starts from, the margins
// kept once in centimetres and read in either unit, and the header and
// footer scripts of the three sections of plain, even and first pages.
// Every other property keeps what was set (the generic model).
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class PageSetupMembers
{
    const string T = "Varnox.Tabrix.PageSetup";
    const double CentimetresPerInch = 2.54;

    // The starting values that differ from their kind's default.
    static readonly (string Property, Stored Value)[] Defaults =
    {
        ("Orientation", Behaviours.Enum(1)),  // PageOrientationType.PORTRAIT
        ("Zoom", Behaviours.Integer(100)),
        ("IsPercentScale", Behaviours.Bool(true)),
        ("FitToPagesTall", Behaviours.Integer(1)),
        ("FitToPagesWide", Behaviours.Integer(1)),
        ("FirstPageNumber", Behaviours.Integer(1)),
        ("IsAutoFirstPageNumber", Behaviours.Bool(true)),
        ("PrintCopies", Behaviours.Integer(1)),
        ("PrintQuality", Behaviours.Integer(600)),
        ("IsHFScaleWithDoc", Behaviours.Bool(true)),
        ("IsHFAlignMargins", Behaviours.Bool(true)),
    };

    // The margins and their starting widths in centimetres.
    static readonly (string Margin, double Centimetres)[] Margins =
    {
        ("TopMargin", 1.9), ("BottomMargin", 1.9), ("LeftMargin", 1.8), ("RightMargin", 1.8),
        ("HeaderMargin", 0.8), ("FooterMargin", 0.8),
    };

    // The scripts of one page setup by page kind and section.
    static readonly ConditionalWeakTable<RefObject, Dictionary<(string Kind, int Section), string>> Scripts = new();

    static readonly string[] ScriptKinds = { "Header", "Footer", "EvenHeader", "EvenFooter", "FirstPageHeader", "FirstPageFooter" };

    public static void Register()
    {
        foreach (var (property, value) in Defaults)
            Behaviours.Add(T, "get_" + property, inv => PagesBehaviours.StoredOf(inv.This(), property) ?? value);

        foreach (var (margin, centimetres) in Margins)
        {
            Behaviours.Add(T, "get_" + margin, inv => Behaviours.Real(Margin(inv, margin, centimetres)));
            Behaviours.Add(T, "get_" + margin + "Inch", inv => Behaviours.Real(Margin(inv, margin, centimetres) / CentimetresPerInch));
            Behaviours.Add(T, "set_" + margin, inv => SetMargin(inv, margin, inv.RealArg(0)));
            Behaviours.Add(T, "set_" + margin + "Inch", inv => SetMargin(inv, margin, inv.RealArg(0) * CentimetresPerInch));
        }

        foreach (string kind in ScriptKinds)
        {
            Behaviours.Add(T, "call_000_Get" + kind, inv => Behaviours.Str(Script(inv, kind)));
            Behaviours.Add(T, "call_000_Set" + kind, inv => SetScript(inv, kind));
        }
        Behaviours.Add(T, "call_000_ClearHeaderFooter", inv =>
        {
            var scripts = ScriptsOf(inv.This());
            lock (scripts) scripts.Clear();
            return null;
        });
    }

    static double Margin(Invocation inv, string margin, double centimetres) =>
        PagesBehaviours.StoredOf(inv.This(), margin)?.Number ?? centimetres;

    static Stored? SetMargin(Invocation inv, string margin, double centimetres)
    {
        if (!(centimetres >= 0) || double.IsInfinity(centimetres))
            throw new ArgumentException("The margin must be a finite width of zero or more.", "value");
        Worksheets.Put(inv.This(), margin, Behaviours.Real(centimetres));
        return null;
    }

    // A copy of a page setup has the same header and footer scripts.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (!Scripts.TryGetValue(source, out var scripts)) return;
        lock (scripts) Scripts.AddOrUpdate(copy, new(scripts));
    }

    static Dictionary<(string, int), string> ScriptsOf(RefObject setup) => Scripts.GetValue(setup, _ => new());

    // Sections: 0 left, 1 centre, 2 right.
    static int Section(Invocation inv)
    {
        int section = inv.IntArg(0);
        if (section < 0 || section > 2)
            throw new ArgumentException($"Invalid section: {section}; 0 is the left, 1 the centre and 2 the right section.", "section");
        return section;
    }

    static string? Script(Invocation inv, string kind)
    {
        int section = Section(inv);
        var scripts = ScriptsOf(inv.This());
        lock (scripts) return scripts.TryGetValue((kind, section), out var text) ? text : null;
    }

    // A null or empty script removes the section's script.
    static Stored? SetScript(Invocation inv, string kind)
    {
        int section = Section(inv);
        string? text = inv.TextArg(1);
        var scripts = ScriptsOf(inv.This());
        lock (scripts)
        {
            if (string.IsNullOrEmpty(text)) scripts.Remove((kind, section));
            else scripts[(kind, section)] = text;
        }
        return null;
    }
}
