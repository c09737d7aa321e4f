// The styles part of XLSX files: cell formattings to the cell formats
// (cellXfs) a workbook's cells name by index, with the fonts, solid fills and
// custom number formats they use, and back; colours go as the formatting
// names them (XlsxColors). Format 0 is the default one;
// each distinct formatting is written once. Font 0 is the workbook's
// default font, whose name and size a font that sets none takes. Font names
// (at most 31 characters in a file) and format codes (at most 255) take the
// file escape; longer ones are refused.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

sealed class XlsxStyles
{
    // The first custom number format id; lower ids are built in.
    const int FirstCustomFormat = 164;

    const int MaxFontName = 31, MaxFormatCode = 255;

    readonly BookDefaults defaults;

    public XlsxStyles(BookDefaults? defaults = null) => this.defaults = defaults ?? BookDefaults.Standard();

    readonly List<CellFormatting> formats = [CellFormatting.None];
    readonly Dictionary<CellFormatting, uint> indices = new() { [CellFormatting.None] = 0 };

    // The formattings met so far by identity, with the built-in number
    // format a date cell takes in place of none (0 for any other cell): the
    // cells of one style hand the same formatting, so most are found
    // without hashing their fields or making a dated copy.
    readonly Dictionary<(CellFormatting Format, int Dated), uint> known = new(new SameFormatting());

    sealed class SameFormatting : IEqualityComparer<(CellFormatting Format, int Dated)>
    {
        public bool Equals((CellFormatting Format, int Dated) a, (CellFormatting Format, int Dated) b) =>
            ReferenceEquals(a.Format, b.Format) && a.Dated == b.Dated;

        public int GetHashCode((CellFormatting Format, int Dated) key) =>
            HashCode.Combine(System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(key.Format), key.Dated);
    }

    // The index of the cell format of a formatting, added on first use; for
    // a date cell (`dated`, a built-in date or time number format), of the
    // formatting with that number format where it names none.
    public uint Index(CellFormatting format, int dated = 0)
    {
        if (known.TryGetValue((format, dated), out uint index)) return index;
        CellFormatting shown = dated != 0 && format.NumberFormatId == 0 && format.NumberFormatCode is null
            ? format with { NumberFormatId = dated } : format;
        if (!indices.TryGetValue(shown, out index))
        {
            index = (uint)formats.Count;
            formats.Add(shown);
            indices[shown] = index;
        }
        return known[(format, dated)] = index;
    }

    internal static string Hex(int argb) => unchecked((uint)argb).ToString("X8", CultureInfo.InvariantCulture);

    internal static int? ArgbOf(string? hex) =>
        hex is { Length: 8 } && uint.TryParse(hex, NumberStyles.HexNumber, CultureInfo.InvariantCulture, out uint v)
            ? unchecked((int)v)
            : hex is { Length: 6 } && uint.TryParse(hex, NumberStyles.HexNumber, CultureInfo.InvariantCulture, out uint rgb)
                ? FileColor.Opaque(unchecked((int)rgb)) : null;

    Font FontOf(CellFormatting f)
    {
        CellFormatting standard = defaults.Font;
        var font = new Font();
        if (f.Bold) font.Append(new Bold());
        if (f.Italic) font.Append(new Italic());
        font.Append(new FontSize { Val = f.FontSize > 0 ? f.FontSize : standard.FontSize });
        if (f.FontColor is FileColor color) font.Append(XlsxColors.Written(new Color(), color));
        string name = f.FontName ?? standard.FontName ?? "";
        font.Append(new FontName { Val = OoxmlText.Escape(name, MaxFontName, () => $"The font name '{OoxmlText.Shown(name)}'") });
        return font;
    }

    // A solid fill; its background colour, which a solid fill does not
    // show, is the system foreground unless the formatting names one.
    static Fill SolidFill(FileColor color, FileColor? background) => new(new PatternFill(
        XlsxColors.Written(new ForegroundColor(), color),
        XlsxColors.Written(new BackgroundColor(), background ?? FileColor.Indexed(FileColor.SystemForeground)))
    {
        PatternType = PatternValues.Solid,
    });

    public Stylesheet Stylesheet()
    {
        var fonts = new List<Font> { FontOf(defaults.Font) };
        var fontIds = new Dictionary<(string?, double, bool, bool, FileColor?), uint>();
        var fills = new List<Fill>
        {
            new(new PatternFill { PatternType = PatternValues.None }),
            new(new PatternFill { PatternType = PatternValues.Gray125 }),
        };
        var fillIds = new Dictionary<(FileColor, FileColor?), uint>();
        var codes = new Dictionary<string, int>(StringComparer.Ordinal);
        // Custom formats take ids no cell format names as a number of its own.
        var customIds = new FreeIds(FirstCustomFormat, formats.Where(f => f.NumberFormatCode is null).Select(f => f.NumberFormatId));
        var cellFormats = new CellFormats();
        foreach (CellFormatting f in formats)
        {
            var xf = new CellFormat { NumberFormatId = 0, FontId = 0, FillId = 0, BorderId = 0, FormatId = 0 };
            if (f.HasFont)
            {
                var key = (f.FontName, f.FontSize, f.Bold, f.Italic, f.FontColor);
                if (!fontIds.TryGetValue(key, out uint id))
                {
                    fontIds[key] = id = (uint)fonts.Count;
                    fonts.Add(FontOf(f));
                }
                (xf.FontId, xf.ApplyFont) = (id, true);
            }
            if (f.FillColor is FileColor fill)
            {
                if (!fillIds.TryGetValue((fill, f.FillBackground), out uint id))
                {
                    fillIds[(fill, f.FillBackground)] = id = (uint)fills.Count;
                    fills.Add(SolidFill(fill, f.FillBackground));
                }
                (xf.FillId, xf.ApplyFill) = (id, true);
            }
            if (f.NumberFormatCode is string code)
            {
                if (!codes.TryGetValue(code, out int id)) codes[code] = id = customIds.Next();
                (xf.NumberFormatId, xf.ApplyNumberFormat) = ((uint)id, true);
            }
            else if (f.NumberFormatId != 0) (xf.NumberFormatId, xf.ApplyNumberFormat) = ((uint)f.NumberFormatId, true);
            if (f.Horizontal is string horizontal)
            {
                xf.Append(new Alignment { Horizontal = new HorizontalAlignmentValues(horizontal) });
                xf.ApplyAlignment = true;
            }
            cellFormats.Append(xf);
        }
        cellFormats.Count = (uint)formats.Count;
        var sheet = new Stylesheet();
        if (codes.Count > 0)
        {
            sheet.Append(new NumberingFormats(codes.Select(c => new NumberingFormat
            {
                NumberFormatId = (uint)c.Value, FormatCode = OoxmlText.Escape(c.Key, MaxFormatCode, () => $"The number format '{OoxmlText.Shown(c.Key)}'"),
            }))
            {
                Count = (uint)codes.Count,
            });
        }
        sheet.Append(new Fonts(fonts) { Count = (uint)fonts.Count },
                     new Fills(fills) { Count = (uint)fills.Count },
                     new Borders(new Border()) { Count = 1 },
                     new CellStyleFormats(new CellFormat()) { Count = 1 },
                     cellFormats,
                     new CellStyles(new CellStyle { Name = "Normal", FormatId = 0, BuiltinId = 0 }) { Count = 1 });
        if (XlsxBookDefaults.ColorsOf(defaults) is Colors palette) sheet.Append(palette);
        return sheet;
    }

    // Ids from `first` up, in order, that are not `taken`.
    sealed class FreeIds(int first, IEnumerable<int> taken)
    {
        readonly HashSet<int> taken = new(taken);
        int next = first;

        public int Next()
        {
            while (taken.Contains(next)) ++next;
            return next++;
        }
    }

    // The formatting of each cell format of a file (of its styles part of
    // the name), by index; null where a format sets nothing the cells should keep.
    public static CellFormatting?[] Read(Stylesheet? styles, string part)
    {
        if (styles?.CellFormats is not CellFormats cellFormats) return [];
        Dictionary<uint, string> codes = DateFormats.Codes(styles, part);
        Font[] fonts = styles.Fonts?.Elements<Font>().ToArray() ?? [];
        Fill[] fills = styles.Fills?.Elements<Fill>().ToArray() ?? [];
        return cellFormats.Elements<CellFormat>().Select(xf => FormattingOf(xf, fonts, fills, codes, part)).ToArray();
    }

    // The formatting with the name, size, bold and italic flags and colour of a file's font.
    internal static CellFormatting WithFont(CellFormatting f, Font font, string part) => f with
    {
        FontName = font.FontName?.Val?.Value is string name ? OoxmlText.Unescape(name) : null,
        FontSize = PartValues.Double(font.FontSize?.Val?.InnerText, "val", new PartElement(part, "sz")) ?? 0,
        Bold = IsOn(font.Bold, part),
        Italic = IsOn(font.Italic, part),
        FontColor = XlsxColors.Read(font.Color),
    };

    static bool IsOn(BooleanPropertyType? flag, string part) =>
        flag is not null && (PartValues.Bool(flag.Val?.InnerText, "val", new PartElement(part, flag.LocalName)) ?? true);

    static CellFormatting? FormattingOf(CellFormat xf, Font[] fonts, Fill[] fills, Dictionary<uint, string> codes, string part)
    {
        var f = CellFormatting.None;
        var element = new PartElement(part, "xf");
        uint fontId = PartValues.UInt(xf.FontId?.InnerText, "fontId", element) ?? 0;
        if (fontId != 0 && fontId < fonts.Length) f = WithFont(f, fonts[fontId], part);
        uint fillId = PartValues.UInt(xf.FillId?.InnerText, "fillId", element) ?? 0;
        if (fillId < fills.Length && fills[fillId].PatternFill is PatternFill pattern &&
            PartValues.Named(pattern.PatternType, "patternType", new PartElement(part, "patternFill")) == PatternValues.Solid &&
            XlsxColors.Read(pattern.ForegroundColor) is FileColor fill)
        {
            // The system foreground is the background a solid fill has when it names none.
            FileColor? background = XlsxColors.Read(pattern.BackgroundColor);
            f = f with { FillColor = fill, FillBackground = background == FileColor.Indexed(FileColor.SystemForeground) ? null : background };
        }
        uint numberFormat = PartValues.UInt(xf.NumberFormatId?.InnerText, "numFmtId", element) ?? 0;
        f = codes.TryGetValue(numberFormat, out string? code) ? f with { NumberFormatCode = code }
                                                              : f with { NumberFormatId = (int)numberFormat };
        if (xf.Alignment?.Horizontal is { } horizontal) f = f with { Horizontal = horizontal.InnerText };
        return f == CellFormatting.None ? null : f;
    }
}
