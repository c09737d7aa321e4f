// The ISO 8601 texts of the date cells of an XLSX sheet (t="d"): a date
// (2024-03-01), a date and time (2024-03-01T10:10:10, seconds and their
// fraction optional) or a time of day alone (10:10:10), read in those forms
// exactly, in any culture. A time alone is a time of day (a DateTime of the
// first day of year 1, as SerialDates takes one), whatever the day it is read
// on. A zone (Z, +02:00) may follow; a cell holds no zone, so the date and
// time are kept as written and the zone is dropped (as openpyxl reads them),
// and the value is the same on every machine.
using System;
using System.Globalization;
using System.Linq;

namespace Varnox.Refhost;

static class IsoDates
{
    static readonly string[] Times =
        new[] { "HH':'mm", "HH':'mm':'ss" }.Concat(Enumerable.Range(1, 7).Select(n => "HH':'mm':'ss'.'" + new string('f', n))).ToArray();

    static readonly string[] Forms = ["yyyy'-'MM'-'dd", .. Times.Select(t => "yyyy'-'MM'-'dd'T'" + t), .. Times];

    // The date of the text; null for any other text.
    public static DateTime? Parse(string text)
    {
        ReadOnlySpan<char> written = WithoutZone(text.AsSpan());
        return DateTime.TryParseExact(written, Forms, CultureInfo.InvariantCulture, DateTimeStyles.NoCurrentDateDefault, out DateTime date)
            ? date : null;
    }

    // The text before its zone, where it ends in one (Z, or +hh:mm or -hh:mm up to 14:00).
    static ReadOnlySpan<char> WithoutZone(ReadOnlySpan<char> text)
    {
        if (text.EndsWith("Z")) return text[..^1];
        if (text.Length > 6 && text[^6] is '+' or '-' &&
            TimeSpan.TryParseExact(text[^5..], "hh':'mm", CultureInfo.InvariantCulture, out TimeSpan offset) &&
            offset <= TimeSpan.FromHours(14))
            return text[..^6];
        return text;
    }
}
