// Whether a worksheet is shown: its VisibilityType (visible, hidden, or very
// hidden, which only code can show again), a new sheet being visible. A
// workbook keeps at least one visible sheet, since no spreadsheet program
// opens a workbook without one: hiding the last one is refused, or left
// undone when the caller asks for errors to be ignored, and so is removing
// it while hidden sheets remain.
using System;
using System.Linq;

namespace Varnox.Refhost;

static class SheetVisibility
{
    // VisibilityType values.
    public const int Visible = 0, Hidden = 1, VeryHidden = 2;

    const string Property = "VisibilityType";

    public static int Of(RefObject sheet) => Bags.Get(sheet, Property) is Stored v ? (int)v.Integer : Visible;

    // Shows or hides the sheet; hiding the workbook's last visible sheet
    // throws, or does nothing when `ignoreError`.
    public static void Set(RefObject sheet, int type, bool ignoreError)
    {
        if (type is < Visible or > VeryHidden)
            throw new ArgumentOutOfRangeException("value", $"{type} is no visibility type.");
        if (type != Visible && IsLastVisible(sheet))
        {
            if (ignoreError) return;
            throw LastVisible();
        }
        Worksheets.Put(sheet, Property, Behaviours.Enum(type));
    }

    public static void CheckRemoval(RefObject sheet)
    {
        if (IsLastVisible(sheet) && Worksheets.Siblings(sheet).Count > 1) throw LastVisible();
    }

    static InvalidOperationException LastVisible() => new("A workbook must contain at least one visible worksheet.");

    // A file's visibility, as the file holds it.
    public static void Restore(RefObject sheet, int type) => Worksheets.Put(sheet, Property, Behaviours.Enum(type));

    static bool IsLastVisible(RefObject sheet) =>
        Of(sheet) == Visible && Worksheets.CollectionOf(sheet) is not null &&
        !Worksheets.Siblings(sheet).Any(s => s is not null && !ReferenceEquals(s, sheet) && Of(s) == Visible);

    // Hiding keeps a very hidden sheet very hidden.
    static int Shown(RefObject sheet, bool visible) => visible ? Visible : Of(sheet) == VeryHidden ? VeryHidden : Hidden;

    internal static void Register()
    {
        const string Sheet = Worksheets.SheetType;
        Behaviours.Add(Sheet, "get_VisibilityType", inv => Behaviours.Enum(Of(inv.This())));
        Behaviours.Add(Sheet, "set_VisibilityType", inv => Behaviours.Done(() => Set(inv.This(), inv.IntArg(0), false)));
        Behaviours.Add(Sheet, "get_IsVisible", inv => Behaviours.Bool(Of(inv.This()) == Visible));
        Behaviours.Add(Sheet, "set_IsVisible", inv => Behaviours.Done(() => Set(inv.This(), Shown(inv.This(), inv.BoolArg(0)), false)));
        Behaviours.Add(Sheet, "call_000_SetVisible", inv =>
            Behaviours.Done(() => Set(inv.This(), Shown(inv.This(), inv.BoolArg(0)), inv.BoolArg(1))));
    }
}
