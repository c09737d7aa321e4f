// The ISO 8601 texts of the date cells of an XLSX sheet (t="d"), read in
// these forms exactly, in any culture: a date (2024-03-01), a date and time
// (2024-03-01T10:10:10, seconds and their fraction optional), a time of day
// alone (10:10:10), or a length of time (P1DT2H3M4.5S: days, hours, minutes
// and seconds, each optional, hours past 24 too, a fraction on the seconds
// alone, a leading - for one that runs back). Years, months and weeks have no
// fixed length, so a length that names them is no value. The spreadsheet
// application writes the whole precision of its serials, so a fraction of a
// second may have any number of digits: it is rounded to the 100 ns tick of
// a DateTime, carrying into the seconds, minutes and days. A time alone is a
// time of day whatever the day it is read on (its ticks from midnight, a
// whole day where its fraction rounds up to the next midnight). A zone (Z,
// +02:00) may follow a date or time; a cell holds no zone, so the date and
// time are kept as written and the zone is dropped (as openpyxl reads them),
// and the value is the same on every machine.
using System;
using System.Globalization;
using System.Text.RegularExpressions;

namespace Varnox.Refhost;

enum IsoForm { Date, TimeOfDay, Duration }

// What a date cell's text stands for: a date (and time) by the ticks of its
// DateTime, a time of day alone by its ticks from midnight, a length of time
// by its ticks, signed.
readonly record struct IsoValue(IsoForm Form, long Ticks)
{
    // A date, or a time of day as a DateTime of the first day of year 1 (as SerialDates takes one).
    public DateTime Date => new(Ticks);

    // The serial of a time of day or a length of time: its days.
    public double Days => (double)Ticks / TimeSpan.TicksPerDay;
}

static class IsoDates
{
    const string Day = "yyyy'-'MM'-'dd", Minutes = "HH':'mm", Seconds = "HH':'mm':'ss";
    const int TickDigits = 7;

    // The forms of a time and of a date, and those a fraction may follow: seconds.
    static readonly string[] Times = [Minutes, Seconds], TimesBeforeFraction = [Seconds];
    static readonly string[] Dates = [Day, Day + "'T'" + Minutes, Day + "'T'" + Seconds], DatesBeforeFraction = [Day + "'T'" + Seconds];

    // The time part needs a number after its T; the whole a number after its P.
    static readonly Regex Duration = new(
        @"^(?<sign>-?)P(?=[0-9T])(?:(?<days>[0-9]+)D)?" +
        @"(?:T(?=[0-9])(?:(?<hours>[0-9]+)H)?(?:(?<minutes>[0-9]+)M)?(?:(?<seconds>[0-9]+)(?:\.(?<fraction>[0-9]+))?S)?)?\z",
        RegexOptions.CultureInvariant);

    // What the text stands for; null for any other text, and for one past what a DateTime or TimeSpan holds.
    public static IsoValue? Parse(string text)
    {
        if (Duration.Match(text) is { Success: true } length)
            return DurationTicks(length) is long ticks ? new IsoValue(IsoForm.Duration, ticks) : null;
        ReadOnlySpan<char> written = WithoutZone(text.AsSpan()), fraction = [];
        if (written.LastIndexOf('.') is int dot and >= 0)
        {
            fraction = written[(dot + 1)..];
            written = written[..dot];
            if (fraction.IsEmpty || fraction.ContainsAnyExceptInRange('0', '9')) return null;
        }
        bool fractioned = !fraction.IsEmpty;
        long more = FractionTicks(fraction);
        if (TryParse(written, fractioned ? TimesBeforeFraction : Times, out DateTime time))
            return new IsoValue(IsoForm.TimeOfDay, time.Ticks + more);
        if (TryParse(written, fractioned ? DatesBeforeFraction : Dates, out DateTime date) && more <= DateTime.MaxValue.Ticks - date.Ticks)
            return new IsoValue(IsoForm.Date, date.Ticks + more);
        return null;
    }

    static bool TryParse(ReadOnlySpan<char> text, string[] forms, out DateTime date) =>
        DateTime.TryParseExact(text, forms, CultureInfo.InvariantCulture, DateTimeStyles.NoCurrentDateDefault, out date);

    static long? DurationTicks(Match length)
    {
        try
        {
            long ticks = checked(Whole(length.Groups["days"]) * TimeSpan.TicksPerDay + Whole(length.Groups["hours"]) * TimeSpan.TicksPerHour +
                                 Whole(length.Groups["minutes"]) * TimeSpan.TicksPerMinute +
                                 Whole(length.Groups["seconds"]) * TimeSpan.TicksPerSecond + FractionTicks(length.Groups["fraction"].ValueSpan));
            return length.Groups["sign"].Length > 0 ? -ticks : ticks;
        }
        catch (OverflowException)
        {
            return null;
        }
    }

    static long Whole(Group number) =>
        number.Success ? long.Parse(number.ValueSpan, NumberStyles.None, CultureInfo.InvariantCulture) : 0;

    // The ticks of the digits of a fraction of a second, rounded half up: from none to a whole second.
    static long FractionTicks(ReadOnlySpan<char> digits)
    {
        long ticks = 0;
        for (int i = 0; i < TickDigits; ++i)
            ticks = ticks * 10 + (i < digits.Length ? digits[i] - '0' : 0);
        return digits.Length > TickDigits && digits[TickDigits] >= '5' ? ticks + 1 : ticks;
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
