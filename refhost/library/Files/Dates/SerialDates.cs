// Dates as the serial numbers of spreadsheet files, in either date system.
// In the 1900 system 1900-01-01 is day 1 and day 60 is 1900-02-29, a day
// that never was but that spreadsheet programs count, so every date from
// 1900-03-01 on is one day further from the start than the calendar says
// (and agrees with .NET's OLE automation dates); earlier dates count from
// 1899-12-31 as day 0. In the 1904 system 1904-01-01 is day 0. The time of
// day is the fraction, to the millisecond, and runs on through days before
// the start (-0.25 is six in the evening of the day before day 0). A time
// of day is a DateTime of the first day of year 1, as .NET's OLE automation
// dates take it: its serial is the fraction of the day alone, in either
// system, and a fraction read under a time format is the time of day. The
// spreadsheet application writes day 0 of the 1900 system in a date cell
// both as 1899-12-31 and, counting as it does from March 1900, as
// 1899-12-30: both are day 0, so that a save writes serial 0 again and
// not the negative serial of the day before.
using System;

namespace Varnox.Refhost;

public static class SerialDates
{
    static readonly DateTime Day0Of1900 = new(1899, 12, 31);
    static readonly DateTime Day0Of1900FromMarch = new(1899, 12, 30);  // counting the day that never was
    static readonly DateTime FirstOfMarch1900 = new(1900, 3, 1);
    static readonly DateTime Day0Of1904 = new(1904, 1, 1);
    const double MillisecondsPerDay = 86_400_000;

    public static bool IsTimeOfDay(DateTime date) => date.Ticks < TimeSpan.TicksPerDay;

    // The date a date cell's written date stands for: 1899-12-30 of the 1900 system is day 0.
    public static DateTime OfWrittenDate(DateTime date, bool date1904) =>
        !date1904 && date.Date == Day0Of1900FromMarch ? date.AddDays(1) : date;

    // The time of day of a date of day 0 (a serial from 0 to below 1), as
    // such a serial reads under a time format; null for a date of another day.
    public static DateTime? TimeOfDay0(DateTime date, bool date1904) =>
        date.Date == (date1904 ? Day0Of1904 : Day0Of1900) ? new DateTime(date.TimeOfDay.Ticks) : null;

    public static double ToSerial(DateTime date, bool date1904)
    {
        if (IsTimeOfDay(date)) return date.Ticks / TimeSpan.TicksPerMillisecond / MillisecondsPerDay;
        DateTime start = date1904 ? Day0Of1904 : date < FirstOfMarch1900 ? Day0Of1900 : Day0Of1900FromMarch;
        long milliseconds = (date.Ticks - start.Ticks) / TimeSpan.TicksPerMillisecond;
        return milliseconds / MillisecondsPerDay;
    }

    // The date of a serial; null for one that names no date: 1900-02-29, a
    // serial outside the years 1 to 9999, and NaN. With `timeOfDay` (the
    // serial shows a time), a serial from 0 to below 1 is the time of day.
    public static DateTime? FromSerial(double serial, bool date1904, bool timeOfDay = false)
    {
        if (!double.IsFinite(serial)) return null;
        if (timeOfDay && serial >= 0 && serial < 1)
            return new DateTime(Math.Min((long)Math.Round(serial * MillisecondsPerDay, MidpointRounding.AwayFromZero),
                                         (long)MillisecondsPerDay - 1) * TimeSpan.TicksPerMillisecond);
        DateTime start;
        if (date1904) start = Day0Of1904;
        else if (serial < 60) start = Day0Of1900;
        else if (serial >= 61) start = Day0Of1900FromMarch;
        else return null;
        double milliseconds = Math.Round(serial * MillisecondsPerDay, MidpointRounding.AwayFromZero);
        // Beyond this many days either way from its start no serial is a date.
        if (Math.Abs(milliseconds) > 3_652_059 * MillisecondsPerDay) return null;
        long ticks = start.Ticks + (long)milliseconds * TimeSpan.TicksPerMillisecond;
        return ticks >= DateTime.MinValue.Ticks && ticks <= DateTime.MaxValue.Ticks ? new DateTime(ticks) : null;
    }
}
