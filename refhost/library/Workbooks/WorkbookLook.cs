// A workbook's palette, theme and default font: `colors` gives the 56
// colours of the palette (the standard ones until one is changed or a file
// brings its own), `get_theme_color` the colours of its theme (the default
// theme until one is set or a file brings its own), `theme` the theme's name,
// `get_fonts` the default font followed by each other font its cells show,
// once each; files carry all of them. The default style holds the default
// font: made with it on first read, it is the workbook's own (a style set
// in its place is kept as it is), and its font is the default font from
// then on; setting none keeps the default font it had. It is what a cell
// without a style of its own shows, and what the workbook's new styles
// start from. The theme and palette colours of the workbook's styles are
// resolved through its theme and palette (StyleColors).
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class WorkbookLook
{
    sealed class Look
    {
        public int[] Palette = BookDefaults.StandardPalette();
        public ColorTheme Theme = ColorTheme.Default;
        public CellFormatting Font = BookDefaults.StandardFont;  // while there is no default style
        public RefObject? Style;  // the default style
        public bool StyleSet;     // given by the caller (null too)

        // The default font: the default style's, else the one kept.
        public CellFormatting DefaultFont() =>
            Style is null ? Font : FontPart(StyleFormatting.Of(Style) ?? CellFormatting.None, BookDefaults.StandardFont);
    }

    static readonly ConditionalWeakTable<RefObject, Look> Looks = new();

    static Look Of(RefObject workbook) => Looks.GetValue(workbook, _ => new Look());

    public static BookDefaults ContentOf(RefObject workbook)
    {
        Look look = Of(workbook);
        lock (look)
        {
            if (look.Style is not null) StyleFormatting.Savable(look.Style, () => "the workbook's default style");
            return new BookDefaults(look.Palette.ToArray(), look.DefaultFont(), look.Theme);
        }
    }

    public static void Restore(RefObject workbook, BookDefaults defaults)
    {
        Look look = Of(workbook);
        lock (look)
        {
            (look.Palette, look.Font, look.Theme) = (defaults.Palette.ToArray(), defaults.Font, defaults.Theme);
            if (look.Style is not null) StyleObjects.CopyPart(look.Style, StyleFormatting.StyleOf(defaults.Font), "Font");
        }
    }

    static RefObject? DefaultStyle(RefObject workbook)
    {
        Look look = Of(workbook);
        RefObject? style;
        lock (look) style = look.StyleSet ? look.Style : look.Style ??= StyleFormatting.StyleOf(look.Font);
        return style is null ? null : StyleColors.Linked(style, workbook);
    }

    // A new style of the workbook: a copy of its default style (its font
    // alone where it has none, or `whole` is false); a style of the
    // standard font outside any workbook.
    public static RefObject NewStyle(RefObject? workbook, bool whole = true)
    {
        if (workbook is null) return StyleObjects.NewStyle();
        Look look = Of(workbook);
        RefObject made;
        lock (look)
            made = whole && look.Style is RefObject style ? StyleObjects.CopyOf(style) : StyleFormatting.StyleOf(look.DefaultFont());
        return StyleColors.Linked(made, workbook);
    }

    static void SetDefaultStyle(RefObject workbook, RefObject? style)
    {
        Look look = Of(workbook);
        lock (look) (look.Font, look.Style, look.StyleSet) = (look.DefaultFont(), style, true);
    }

    static int[] Palette(RefObject workbook)
    {
        Look look = Of(workbook);
        lock (look) return look.Palette.ToArray();
    }

    // The colour of a file's palette index in the workbook's palette (none for the system colours).
    public static int? IndexedColor(RefObject workbook, int index)
    {
        Look look = Of(workbook);
        lock (look) return BookDefaults.Indexed(look.Palette, index);
    }

    public static ColorTheme ThemeOf(RefObject workbook)
    {
        Look look = Of(workbook);
        lock (look) return look.Theme;
    }

    static int ThemeColor(RefObject workbook, int type) =>
        ThemeOf(workbook).Color(type) ?? throw ColorTheme.NoSuchColor();

    static void SetThemeColor(RefObject workbook, int type, int argb)
    {
        Look look = Of(workbook);
        lock (look) look.Theme = look.Theme.With(type, argb);
    }

    static int ArgbArg(Invocation inv, int index) =>
        StyleMembers.ArgbOf(inv.Args.Value(index).Bytes) ?? throw new ArgumentException("The colour is empty.", "color");

    static void ChangePalette(RefObject workbook, int argb, int index)
    {
        if (index < 0 || index >= BookDefaults.PaletteSize)
            throw new ArgumentOutOfRangeException(nameof(index), $"The palette index must be between 0 and {BookDefaults.PaletteSize - 1}.");
        Look look = Of(workbook);
        lock (look) look.Palette[index] = argb;
    }

    static RefObject ColorArray(IEnumerable<int> colors)
    {
        RefObject array = Catalog.Array_ADFCB9C9.NewObject();
        var state = (ArrayState)array.State!;
        lock (state)
            foreach (int argb in colors)
                state.Items.Add(new Stored { Kind = StoredKind.Color, Null = false, Bytes = StyleMembers.ColorRecord(argb) });
        return array;
    }

    // The font fields of a formatting, the default's name and size filled in.
    static CellFormatting FontPart(CellFormatting f, CellFormatting standard) => new(
        FontName: f.FontName ?? standard.FontName, FontSize: f.FontSize > 0 ? f.FontSize : standard.FontSize,
        Bold: f.Bold, Italic: f.Italic, FontColor: f.FontColor);

    // The default font, then the other fonts the cells of every sheet show.
    static RefObject FontArray(RefObject workbook)
    {
        CellFormatting standard;
        Look look = Of(workbook);
        lock (look) standard = look.DefaultFont();
        var fonts = new List<CellFormatting> { FontPart(standard, standard) };
        foreach (RefObject? sheet in Worksheets.Sheets(Worksheets.Of(workbook)))
        {
            if (sheet is null) continue;
            CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
            StylePool pool = StylePool.Of(store);
            var seen = new HashSet<int>();
            foreach (CellSlot cell in store.StoredCells())
                if (StyledCells.Shown(store, cell) is int shown && seen.Add(shown) && StyleFormatting.Of(pool.Style(shown)) is CellFormatting f &&
                    FontPart(f, standard) is var font && !fonts.Contains(font))
                    fonts.Add(font);
        }
        RefObject array = Catalog.Array_90621FEC.NewObject();
        var state = (ArrayState)array.State!;
        lock (state)
            foreach (CellFormatting font in fonts)
                state.Items.Add(new Stored
                {
                    Kind = StoredKind.Class, Null = false, Object = StyleObjects.Font(StyleColors.Linked(StyleFormatting.StyleOf(font), workbook)),
                });
        return array;
    }

    internal static void Register()
    {
        const string Book = Worksheets.WorkbookType;
        Behaviours.Add(Book, "get_Colors", inv => Behaviours.Object(ColorArray(Palette(inv.This()))));
        Behaviours.Add(Book, "call_000_GetFonts", inv => Behaviours.Object(FontArray(inv.This())));
        Behaviours.Add(Book, "call_000_ChangePalette", inv => Behaviours.Done(() => ChangePalette(inv.This(), ArgbArg(inv, 0), inv.IntArg(1))));
        Behaviours.Add(Book, "get_DefaultStyle", inv => Behaviours.Object(DefaultStyle(inv.This())));
        Behaviours.Add(Book, "set_DefaultStyle", inv => Behaviours.Done(() => SetDefaultStyle(inv.This(), inv.ObjectArg(0))));
        Behaviours.Add(Book, "call_000_IsColorInPalette", inv => Behaviours.Bool(Palette(inv.This()).Contains(ArgbArg(inv, 0))));
        Behaviours.Add(Book, "call_000_GetThemeColor", inv =>
            StyleMembers.ColorResult(StyleMembers.ColorRecord(ThemeColor(inv.This(), inv.IntArg(0)))));
        Behaviours.Add(Book, "call_000_SetThemeColor", inv => Behaviours.Done(() => SetThemeColor(inv.This(), inv.IntArg(0), ArgbArg(inv, 1))));
        Behaviours.Add(Book, "get_Theme", inv => Behaviours.Str(ThemeOf(inv.This()).Name));
    }
}
