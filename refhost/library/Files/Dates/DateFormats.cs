// What a number format shows of a serial number: the number itself, a date
// (with or without its time), or a time of day alone. Built-in formats 14
// to 17 and 22 show dates, 18 to 21 and 45 to 47 times; a format code shows
// a date when a day or year letter stands outside quoted text, escaped
// characters and [...] sections, else a time when an hour or second letter
// does (its m then counts minutes), else a date when a month letter does.
using System.Collections.Generic;
using System.Linq;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

enum SerialKind { Number, Date, Time }

static class DateFormats
{
    // The built-in time format of a time of day without a format of its own (h:mm:ss).
    public const int TimeFormat = 21;

    public static SerialKind KindOf(uint id, IReadOnlyDictionary<uint, string> codes)
    {
        if (id is >= 14 and <= 17 or 22) return SerialKind.Date;
        if (id is >= 18 and <= 21 or >= 45 and <= 47) return SerialKind.Time;
        return codes.TryGetValue(id, out string? code) ? KindOf(code) : SerialKind.Number;
    }

    static SerialKind KindOf(string code)
    {
        bool quoted = false, section = false, time = false, month = false;
        for (int i = 0; i < code.Length; ++i)
        {
            char ch = char.ToLowerInvariant(code[i]);
            if (ch == '"') quoted = !quoted;
            else if (quoted) continue;
            else if (ch == '\\') ++i;
            else if (ch == '[') section = true;
            else if (ch == ']') section = false;
            else if (section) continue;
            else if (ch is 'd' or 'y') return SerialKind.Date;
            else if (ch is 'h' or 's') time = true;
            else if (ch == 'm') month = true;
        }
        return time ? SerialKind.Time : month ? SerialKind.Date : SerialKind.Number;
    }

    // The custom format codes of a styles part (of the name) by id.
    public static Dictionary<uint, string> Codes(Stylesheet? styles, string part)
    {
        var codes = new Dictionary<uint, string>();
        foreach (NumberingFormat format in styles?.NumberingFormats?.Elements<NumberingFormat>() ?? [])
            if (PartValues.UInt(format.NumberFormatId?.InnerText, "numFmtId", new PartElement(part, "numFmt")) is uint id)
                codes[id] = OoxmlText.Unescape(format.FormatCode?.Value ?? "");
        return codes;
    }

    // Per cell format of a styles part: what its number format shows.
    public static SerialKind[] OfCellFormats(Stylesheet? styles, string part)
    {
        Dictionary<uint, string> codes = Codes(styles, part);
        return styles?.CellFormats?.Elements<CellFormat>()
            .Select(xf => KindOf(PartValues.UInt(xf.NumberFormatId?.InnerText, "numFmtId", new PartElement(part, "xf")) ?? 0, codes))
            .ToArray() ?? [];
    }
}
