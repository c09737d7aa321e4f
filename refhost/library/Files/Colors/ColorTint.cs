// A tint as the spreadsheet application applies it to a theme colour: the
// colour's lightness in HLS moves towards black (a tint below 0: L × (1 +
// tint)) or towards white (above 0: L × (1 − tint) + tint), hue and
// saturation kept. The arithmetic is the double arithmetic of Python's
// colorsys, so the tests compute the same bytes.
using System;

namespace Varnox.Refhost;

public static class ColorTint
{
    const double OneThird = 1.0 / 3.0, OneSixth = 1.0 / 6.0, TwoThirds = 2.0 / 3.0;

    // The opaque ARGB colour of an ARGB value under a tint (taken within
    // -1 to 1; no number is no tint).
    public static int Apply(int argb, double tint)
    {
        if (double.IsNaN(tint)) tint = 0;
        tint = Math.Clamp(tint, -1, 1);
        if (tint == 0) return FileColor.Opaque(argb);
        double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0, b = (argb & 0xFF) / 255.0;
        (double h, double l, double s) = ToHls(r, g, b);
        l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
        (r, g, b) = FromHls(h, l, s);
        return FileColor.Opaque(Byte(r) << 16 | Byte(g) << 8 | Byte(b));
    }

    // Python's round(): halves to even, as Math.Round.
    static int Byte(double channel) => (int)Math.Clamp(Math.Round(channel * 255), 0, 255);

    // Python's float modulo by 1: the result has the sign of the divisor.
    static double Mod1(double x)
    {
        double r = x % 1.0;
        return r < 0 ? r + 1.0 : r;
    }

    static (double H, double L, double S) ToHls(double r, double g, double b)
    {
        double maxc = Math.Max(r, Math.Max(g, b)), minc = Math.Min(r, Math.Min(g, b));
        double sumc = maxc + minc, rangec = maxc - minc;
        double l = sumc / 2.0;
        if (minc == maxc) return (0.0, l, 0.0);
        double s = l <= 0.5 ? rangec / sumc : rangec / (2.0 - sumc);
        double rc = (maxc - r) / rangec, gc = (maxc - g) / rangec, bc = (maxc - b) / rangec;
        double h = r == maxc ? bc - gc : g == maxc ? 2.0 + rc - bc : 4.0 + gc - rc;
        return (Mod1(h / 6.0), l, s);
    }

    static (double R, double G, double B) FromHls(double h, double l, double s)
    {
        if (s == 0.0) return (l, l, l);
        double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - (l * s);
        double m1 = 2.0 * l - m2;
        return (Channel(m1, m2, h + OneThird), Channel(m1, m2, h), Channel(m1, m2, h - OneThird));
    }

    static double Channel(double m1, double m2, double hue)
    {
        hue = Mod1(hue);
        if (hue < OneSixth) return m1 + (m2 - m1) * hue * 6.0;
        if (hue < 0.5) return m2;
        if (hue < TwoThirds) return m1 + (m2 - m1) * (TwoThirds - hue) * 6.0;
        return m1;
    }
}
