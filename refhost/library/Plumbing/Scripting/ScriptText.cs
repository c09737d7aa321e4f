// Scripted results are written as C number texts and read the way the C
// library reads them: the longest prefix that forms a number, in base 16 after
// "0x", base 8 after a leading "0", else base 10; out-of-range integers clamp.
using System;
using System.Globalization;

namespace Varnox.Refhost;

public static class ScriptText
{
    // An integer result: True/true 1, False/false 0, else as strtoll reads it.
    public static long Integer(string text) => text switch
    {
        "True" or "true" => 1,
        "False" or "false" => 0,
        _ => SignedPrefix(text),
    };

    // strtoll(text, NULL, 0).
    public static long SignedPrefix(string text)
    {
        var (magnitude, negative, overflow) = Digits(text);
        if (negative)
            return overflow || magnitude > 1ul << 63 ? long.MinValue : unchecked(-(long)magnitude);
        return overflow || magnitude > long.MaxValue ? long.MaxValue : (long)magnitude;
    }

    // strtoull(text, NULL, 0): a negative text wraps around.
    public static ulong UnsignedPrefix(string text)
    {
        var (magnitude, negative, overflow) = Digits(text);
        if (overflow) return ulong.MaxValue;
        return negative ? unchecked(0ul - magnitude) : magnitude;
    }

    static bool IsSpace(char c) => c == ' ' || (c >= '\t' && c <= '\r');

    static int DigitValue(char c) =>
        c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99;

    static (ulong Magnitude, bool Negative, bool Overflow) Digits(string text)
    {
        int i = 0;
        while (i < text.Length && IsSpace(text[i])) ++i;
        bool negative = false;
        if (i < text.Length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        int radix = 10;
        if (i < text.Length && text[i] == '0')
        {
            radix = 8;
            if (i + 2 < text.Length && (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16)
            {
                radix = 16;
                i += 2;
            }
        }
        ulong magnitude = 0;
        bool overflow = false;
        for (; i < text.Length; ++i)
        {
            int digit = DigitValue(text[i]);
            if (digit >= radix) break;
            if (magnitude > (ulong.MaxValue - (ulong)digit) / (ulong)radix)
                overflow = true;
            else
                magnitude = magnitude * (ulong)radix + (ulong)digit;
        }
        return (magnitude, negative, overflow);
    }

    // strtod(text, NULL): decimal and hexadecimal forms, inf and nan; 0 when
    // no prefix of the text is a number.
    public static double Real(string text)
    {
        int i = 0;
        while (i < text.Length && IsSpace(text[i])) ++i;
        int start = i;
        bool negative = false;
        if (i < text.Length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        string rest = text.Substring(i);
        double value;
        if (rest.StartsWith("inf", StringComparison.OrdinalIgnoreCase))
            value = double.PositiveInfinity;
        else if (rest.StartsWith("nan", StringComparison.OrdinalIgnoreCase))
            value = double.NaN;
        else if (rest.Length > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
                 (DigitValue(rest[2]) < 16 || (rest[2] == '.' && rest.Length > 3 && DigitValue(rest[3]) < 16)))
            value = Hexadecimal(rest.AsSpan(2));
        else
            return Decimal(text.AsSpan(start));
        return negative ? -value : value;
    }

    static double Decimal(ReadOnlySpan<char> text)
    {
        int i = 0;
        if (i < text.Length && (text[i] == '+' || text[i] == '-')) ++i;
        int digits = 0;
        while (i < text.Length && char.IsAsciiDigit(text[i])) { ++i; ++digits; }
        if (i < text.Length && text[i] == '.')
        {
            ++i;
            while (i < text.Length && char.IsAsciiDigit(text[i])) { ++i; ++digits; }
        }
        if (digits == 0) return 0;
        if (i < text.Length && (text[i] == 'e' || text[i] == 'E'))
        {
            int j = i + 1;
            if (j < text.Length && (text[j] == '+' || text[j] == '-')) ++j;
            if (j < text.Length && char.IsAsciiDigit(text[j]))
            {
                while (j < text.Length && char.IsAsciiDigit(text[j])) ++j;
                i = j;
            }
        }
        return double.Parse(text.Slice(0, i), NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    static double Hexadecimal(ReadOnlySpan<char> text)
    {
        ulong mantissa = 0;
        int exponent = 0;
        int i = 0;
        bool point = false;
        for (; i < text.Length; ++i)
        {
            if (text[i] == '.' && !point)
            {
                point = true;
                continue;
            }
            int digit = DigitValue(text[i]);
            if (digit >= 16) break;
            if (mantissa >> 60 == 0)
            {
                mantissa = mantissa << 4 | (uint)digit;
                if (point) exponent -= 4;
            }
            else if (!point)
            {
                exponent += 4;  // digits beyond the 64 bits kept only scale the value
            }
        }
        if (i < text.Length && (text[i] == 'p' || text[i] == 'P'))
        {
            int j = i + 1;
            bool negative = false;
            if (j < text.Length && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
            if (j < text.Length && char.IsAsciiDigit(text[j]))
            {
                int power = 0;
                while (j < text.Length && char.IsAsciiDigit(text[j]))
                    power = Math.Min(power * 10 + (text[j++] - '0'), 100000);
                exponent += negative ? -power : power;
            }
        }
        return Math.ScaleB(mantissa, exponent);
    }
}
