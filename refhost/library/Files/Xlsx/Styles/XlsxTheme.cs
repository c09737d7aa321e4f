// The theme part of XLSX files (xl/theme/theme1.xml), as far as cells use
// it: the twelve colours of its colour scheme, each an sRGB value or a
// system colour with the last value it took, and the theme's name. The
// scheme lists the dark colour before the light one (dk1, lt1, dk2, lt2),
// while the colours' indexes put the light one first (0 lt1, 1 dk1, 2 lt2,
// 3 dk2). A file's part is kept as it was and written back so, with the
// parts and targets its own relationships name (a picture of a fill style)
// under the same relationship ids; once a colour has been set, the part is
// written with that colour's element changed only. A part in another
// namespace than transitional DrawingML's, a strict file's, is not kept:
// the SDK reads it translated, but its values keep the strict forms
// (percentages such as "50%"), which a transitional part (and the package a
// save writes is transitional) cannot hold, so the save writes the theme
// anew from its colours and name; so it does for a part that names a
// relationship it lacks. A part that does not read as a theme with
// a whole colour scheme counts as none: the workbook takes the default
// theme.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Xml;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;
using A = DocumentFormat.OpenXml.Drawing;

namespace Varnox.Refhost;

static class XlsxTheme
{
    // The scheme's element of each theme index.
    static OpenXmlCompositeElement? Slot(A.ColorScheme scheme, int index) => index switch
    {
        0 => scheme.Light1Color, 1 => scheme.Dark1Color, 2 => scheme.Light2Color, 3 => scheme.Dark2Color,
        4 => scheme.Accent1Color, 5 => scheme.Accent2Color, 6 => scheme.Accent3Color, 7 => scheme.Accent4Color,
        8 => scheme.Accent5Color, 9 => scheme.Accent6Color, 10 => scheme.Hyperlink, 11 => scheme.FollowedHyperlinkColor,
        _ => null,
    };

    public static ColorTheme Read(ThemePart? part)
    {
        if (part is null) return ColorTheme.Default;
        byte[] bytes = BytesOf(part);
        A.ColorScheme? scheme;
        string name;
        try
        {
            A.Theme theme = part.Theme;
            scheme = theme.ThemeElements?.ColorScheme;
            name = theme.Name?.Value ?? "";
        }
        catch (Exception e) when (e is System.Xml.XmlException or InvalidDataException or InvalidOperationException or FormatException)
        {
            return ColorTheme.Default;
        }
        if (scheme is null) return ColorTheme.Default;
        var colors = new int[FileColor.ThemeColors];
        for (int i = 0; i < colors.Length; ++i)
        {
            if (Slot(scheme, i) is not OpenXmlCompositeElement slot) return ColorTheme.Default;
            colors[i] = ColorOf(slot) ?? ColorTheme.DefaultColor(i);
        }
        if (!Transitional(bytes)) return new ColorTheme(name, colors);
        List<ThemeRelationship> relationships = RelationshipsOf(part);
        // A part that names a relationship it lacks (one to a part the package
        // did not hold, dropped as it was read) cannot be kept either.
        if (!NamesOnly(bytes, relationships.Select(r => r.Id).ToHashSet(StringComparer.Ordinal))) return new ColorTheme(name, colors);
        return new ColorTheme(name, colors, bytes, colors.ToArray(), relationships);
    }

    const string RelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

    // Whether every relationship id the part names (r:embed, r:link, r:id ...) is one of `ids`.
    static bool NamesOnly(byte[] part, HashSet<string> ids)
    {
        using XmlReader reader = SpreadsheetXml.Reader(new MemoryStream(part, false));
        while (reader.Read())
        {
            if (reader.NodeType != XmlNodeType.Element || !reader.MoveToFirstAttribute()) continue;
            do
                if (reader.NamespaceURI == RelationshipsNamespace && !ids.Contains(reader.Value)) return false;
            while (reader.MoveToNextAttribute());
        }
        return true;
    }

    static byte[] BytesOf(OpenXmlPart part)
    {
        using Stream stream = part.GetStream(FileMode.Open, FileAccess.Read);
        using var copy = new MemoryStream();
        stream.CopyTo(copy);
        return copy.ToArray();
    }

    // Whether the part (which read as a theme) is in the transitional DrawingML namespace.
    static bool Transitional(byte[] part)
    {
        using XmlReader reader = SpreadsheetXml.Reader(new MemoryStream(part, false));
        return reader.MoveToContent() == XmlNodeType.Element && reader.NamespaceURI == new A.Theme().NamespaceUri;
    }

    // The relationships of the theme's part: to the parts it names, with their bytes, and to targets outside it.
    static List<ThemeRelationship> RelationshipsOf(ThemePart part)
    {
        var kept = new List<ThemeRelationship>();
        foreach (IdPartPair pair in part.Parts)
        {
            OpenXmlPart named = pair.OpenXmlPart;
            kept.Add(new ThemeRelationship(pair.RelationshipId, named.RelationshipType, named.Uri, false, named.ContentType, BytesOf(named)));
        }
        foreach (ReferenceRelationship reference in part.ExternalRelationships.Concat<ReferenceRelationship>(part.HyperlinkRelationships))
            kept.Add(new ThemeRelationship(reference.Id, reference.RelationshipType, reference.Uri, reference.IsExternal));
        return kept;
    }

    // Adds the kept relationships to the part written, under their ids.
    static void AddRelationships(ThemePart part, IReadOnlyList<ThemeRelationship> relationships)
    {
        foreach (ThemeRelationship kept in relationships)
        {
            if (kept.Data is byte[] data)
            {
                OpenXmlPart named = kept.Type == PictureType ? part.AddNewPart<ImagePart>(kept.ContentType!, kept.Id)
                    : part.AddExtendedPart(kept.Type, kept.ContentType!, Path.GetExtension(kept.Target.OriginalString), kept.Id);
                using var source = new MemoryStream(data, false);
                named.FeedData(source);
            }
            else if (kept.Type == HyperlinkType) part.AddHyperlinkRelationship(kept.Target, kept.External, kept.Id);
            else part.AddExternalRelationship(kept.Type, kept.Target, kept.Id);
        }
    }

    const string PictureType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    const string HyperlinkType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

    // The colour a scheme's element gives: its sRGB value, or a system
    // colour's last value (else the usual value of the window's colours).
    static int? ColorOf(OpenXmlCompositeElement slot)
    {
        if (slot.GetFirstChild<A.RgbColorModelHex>()?.Val?.InnerText is string hex) return Opaque(XlsxStyles.ArgbOf(hex));
        if (slot.GetFirstChild<A.SystemColor>() is not A.SystemColor system) return null;
        if (Opaque(XlsxStyles.ArgbOf(system.LastColor?.InnerText)) is int last) return last;
        return system.Val?.InnerText switch
        {
            "windowText" => FileColor.OpaqueAlpha,
            "window" => unchecked((int)0xFFFFFFFF),
            _ => null,
        };
    }

    static int? Opaque(int? argb) => argb is int v ? FileColor.Opaque(v) : null;

    public static void Write(ThemePart part, ColorTheme theme)
    {
        if (theme.Part is byte[] bytes && theme.PartColors is int[] read)
        {
            using (var source = new MemoryStream(bytes, false)) part.FeedData(source);
            AddRelationships(part, theme.PartRelationships ?? []);
            if (read.SequenceEqual(theme.Colors)) return;
            A.Theme kept = part.Theme;
            A.ColorScheme scheme = kept.ThemeElements!.ColorScheme!;
            for (int i = 0; i < read.Length; ++i)
            {
                if (read[i] == theme.Colors[i] || Slot(scheme, i) is not OpenXmlCompositeElement slot) continue;
                slot.RemoveAllChildren();
                slot.Append(Srgb(theme.Colors[i]));
            }
            kept.Save(part);
            return;
        }
        part.Theme = Built(theme);
    }

    static A.RgbColorModelHex Srgb(int argb) => new() { Val = (argb & 0xFFFFFF).ToString("X6", System.Globalization.CultureInfo.InvariantCulture) };

    // A whole theme part of the colours: a colour scheme of sRGB values,
    // the library's default font for headings and body, and plain formats.
    static A.Theme Built(ColorTheme theme)
    {
        int[] c = theme.Colors;
        var scheme = new A.ColorScheme(
            new A.Dark1Color(Srgb(c[1])), new A.Light1Color(Srgb(c[0])), new A.Dark2Color(Srgb(c[3])), new A.Light2Color(Srgb(c[2])),
            new A.Accent1Color(Srgb(c[4])), new A.Accent2Color(Srgb(c[5])), new A.Accent3Color(Srgb(c[6])),
            new A.Accent4Color(Srgb(c[7])), new A.Accent5Color(Srgb(c[8])), new A.Accent6Color(Srgb(c[9])),
            new A.Hyperlink(Srgb(c[10])), new A.FollowedHyperlinkColor(Srgb(c[11])))
        { Name = theme.Name };
        var fonts = new A.FontScheme(new A.MajorFont(Fonts()), new A.MinorFont(Fonts())) { Name = ColorTheme.DefaultName };
        var formats = new A.FormatScheme(
            new A.FillStyleList(Solid(), Solid(), Solid()),
            new A.LineStyleList(Line(), Line(), Line()),
            new A.EffectStyleList(Effect(), Effect(), Effect()),
            new A.BackgroundFillStyleList(Solid(), Solid(), Solid()))
        { Name = ColorTheme.DefaultName };
        return new A.Theme(new A.ThemeElements(scheme, fonts, formats)) { Name = theme.Name };
    }

    static OpenXmlElement[] Fonts() =>
        [new A.LatinFont { Typeface = StyleObjects.DefaultFontName }, new A.EastAsianFont { Typeface = "" }, new A.ComplexScriptFont { Typeface = "" }];

    static A.SolidFill Solid() => new(new A.SchemeColor { Val = A.SchemeColorValues.PhColor });

    static A.Outline Line() => new(Solid()) { Width = 9525 };

    static A.EffectStyle Effect() => new(new A.EffectList());
}
