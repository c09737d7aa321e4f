// The colours of styles and fonts (a style's foreground and background, a
// font's colour): each is one setting, seen as a Color, an ARGB value and a
// ThemeColor. It holds an RGB colour (a Color set, or its ARGB value), a
// theme colour with its tint (a ThemeColor set), or what a file named: a
// palette index or the automatic colour. The Color and ARGB value of a
// theme or palette colour are resolved as they are read, through the theme
// and palette of the workbook the style came from (its cells' styles,
// default style, new styles and fonts; a style of no workbook takes the
// default theme and the standard palette), so they follow the workbook's
// theme and palette as these change. A ThemeColor is read as a copy of the
// setting (None for a colour that is no theme colour): changing it changes
// the style once it is set back.
//
// A reference is kept in the colour's own stored value (its text names the
// kind, with the index and tint beside it), so that copies, equality and
// StyleFlag parts treat the setting as one value.
using System;

namespace Varnox.Refhost;

static class StyleColors
{
    // The properties of one colour setting: its Color, ARGB value and ThemeColor.
    public sealed record Slot(string Color, string Argb, string Theme);

    public static readonly Slot Foreground = new("ForegroundColor", "ForegroundArgbColor", "ForegroundThemeColor");
    public static readonly Slot Background = new("BackgroundColor", "BackgroundArgbColor", "BackgroundThemeColor");
    public static readonly Slot FontColor = new("Color", "ArgbColor", "ThemeColor");

    const string ThemeType = "Varnox.Tabrix.ThemeColor";
    const string ThemeTag = "theme", IndexedTag = "indexed", AutomaticTag = "auto";

    // What resolves the colours of a style or font is kept in its bag
    // (Bag.ColorOwner): a workbook, or the cell store of a sheet whose
    // workbook is looked for only when a theme or palette colour is read
    // (handing out a cell's style costs no search).

    // The style, its colours (and its font's) resolved through the theme and
    // palette of the workbook, or of the workbook of the cell store's sheet.
    public static RefObject Linked(RefObject style, RefObject? workbook) => Link(style, workbook);

    public static RefObject Linked(RefObject style, CellStore store) => Link(style, store);

    static RefObject Link(RefObject style, object? owner)
    {
        if (owner is null) return style;
        Bags.Of(style).ColorOwner = owner;
        Bags.Of(StyleObjects.Font(style)).ColorOwner = owner;
        return style;
    }

    // The workbook that resolves the colours of a style or font; null for none.
    static RefObject? WorkbookOf(RefObject obj) => Bags.IfAny(obj)?.ColorOwner is object owner ? owner switch
    {
        CellStore store => SheetCells.SheetOf(store) is RefObject sheet ? DrawingLayer.WorkbookOf(sheet) : null,
        _ => owner as RefObject,
    } : null;

    // The colour the setting names, as a file names it; null for none (an empty Color).
    public static FileColor? Named(RefObject obj, Slot slot)
    {
        if (StyleObjects.Value(obj, slot.Color) is not Stored v) return null;
        return v.Text switch
        {
            ThemeTag => FileColor.Theme((int)v.Integer, v.Number),
            IndexedTag => FileColor.Indexed((int)v.Integer),
            AutomaticTag => FileColor.Automatic,
            _ => StyleMembers.ArgbOf(v.Bytes) is int argb ? FileColor.Rgb(argb) : null,
        };
    }

    // Sets the colour as a file names it.
    public static void Put(RefObject obj, Slot slot, FileColor color)
    {
        if (color.Kind == FileColorKind.Rgb)
        {
            StyleMembers.PutArgb(obj, slot.Color, slot.Argb, color.Value);
            return;
        }
        string tag = color.Kind switch { FileColorKind.Theme => ThemeTag, FileColorKind.Indexed => IndexedTag, _ => AutomaticTag };
        StyleObjects.Put(obj, slot.Color, new Stored
        {
            Kind = StoredKind.Color, Null = false, Bytes = new byte[8], Text = tag, Integer = color.Value, Number = color.Tint,
        });
        StyleObjects.Put(obj, slot.Argb, null);
    }

    // The ARGB value the setting shows; null for none (the automatic and system colours too).
    static int? Shown(RefObject obj, Slot slot)
    {
        if (Named(obj, slot) is not FileColor color) return null;
        RefObject? workbook = color.Kind is FileColorKind.Theme or FileColorKind.Indexed ? WorkbookOf(obj) : null;
        return color.Kind switch
        {
            FileColorKind.Rgb => color.Value,
            FileColorKind.Theme => (workbook is null ? ColorTheme.Default : WorkbookLook.ThemeOf(workbook)).Color(color.Value) is int argb
                ? ColorTint.Apply(argb, color.Tint) : null,
            FileColorKind.Indexed => workbook is null ? BookDefaults.Indexed(BookDefaults.StandardPalette(), color.Value)
                                                      : WorkbookLook.IndexedColor(workbook, color.Value),
            _ => null,
        };
    }

    // The Color the setting shows: an RGB colour as it was set (a known
    // colour stays one), a reference resolved.
    static Stored ColorResult(RefObject obj, Slot slot)
    {
        Stored? v = StyleObjects.Value(obj, slot.Color);
        byte[] record = v is { Text: "", Bytes.Length: 8 } ? v.Bytes
                      : Shown(obj, slot) is int argb ? StyleMembers.ColorRecord(argb) : new byte[8];
        return StyleMembers.ColorResult(record);
    }

    // A new ThemeColor of the setting; null where it is no theme colour.
    static RefObject? ThemeColorOf(RefObject obj, Slot slot)
    {
        if (Named(obj, slot) is not { Kind: FileColorKind.Theme } color) return null;
        RefObject theme = Catalog.Find(ThemeType)!.NewObject();
        StyleObjects.Put(theme, "ColorType", Behaviours.Enum(color.Value));
        StyleObjects.Put(theme, "Tint", Behaviours.Real(color.Tint));
        return theme;
    }

    // A ThemeColor set: its type and tint (None takes a theme colour away).
    static void PutTheme(RefObject obj, Slot slot, RefObject? theme)
    {
        if (theme is null)
        {
            if (Named(obj, slot) is { Kind: FileColorKind.Theme })
            {
                StyleObjects.Put(obj, slot.Color, null);
                StyleObjects.Put(obj, slot.Argb, null);
            }
            return;
        }
        int type = (int)(StyleObjects.Value(theme, "ColorType")?.Integer ?? 0);
        double tint = StyleObjects.Value(theme, "Tint")?.Number ?? 0;
        Put(obj, slot, FileColor.Theme(type, tint));
    }

    internal static void Register()
    {
        foreach (var (type, slot) in new[] { (StyleObjects.StyleType, Foreground), (StyleObjects.StyleType, Background),
                                             (StyleObjects.FontType, FontColor) })
        {
            Behaviours.Add(type, "get_" + slot.Color, inv => ColorResult(inv.This(), slot));
            Behaviours.Add(type, "get_" + slot.Argb, inv => Behaviours.Integer(Shown(inv.This(), slot) ?? 0));
            Behaviours.Add(type, "get_" + slot.Theme, inv => Behaviours.Object(ThemeColorOf(inv.This(), slot)));
            Behaviours.Add(type, "set_" + slot.Color, inv => Behaviours.Done(() =>
                StyleMembers.PutColor(inv.This(), slot.Color, slot.Argb, inv.Args.Value(0).Bytes)));
            Behaviours.Add(type, "set_" + slot.Argb, inv => Behaviours.Done(() =>
                StyleMembers.PutArgb(inv.This(), slot.Color, slot.Argb, inv.IntArg(0))));
            Behaviours.Add(type, "set_" + slot.Theme, inv => Behaviours.Done(() => PutTheme(inv.This(), slot, inv.ObjectArg(0))));
        }
    }
}
