// Texts of the model: string views as .NET strings, journal renderings of
// values.
using System;
using System.Globalization;

namespace Varnox.Refhost;

public static unsafe class Text
{
    // The characters of a string view (1, 2 or 4 bytes each) as a .NET
    // string; null for a null view or length -1. Characters beyond the BMP
    // become surrogate pairs, as .NET strings hold them.
    public static string? OfView(StringView* view)
    {
        if (view == null || view->Length < 0) return null;
        if (view->Length == 0 || view->Data == null) return "";
        int n = view->Length;
        switch (view->Width)
        {
            case 1:
            {
                var chars = new char[n];
                var data = (byte*)view->Data;
                for (int i = 0; i < n; ++i) chars[i] = (char)data[i];
                return new string(chars);
            }
            case 2:
                return new string((char*)view->Data, 0, n);
            default:
            {
                var builder = new System.Text.StringBuilder(n);
                var data = (uint*)view->Data;
                for (int i = 0; i < n; ++i)
                {
                    uint c = data[i];
                    if (c >= 0x10000 && c <= 0x10FFFF)
                    {
                        c -= 0x10000;
                        builder.Append((char)(0xD800 + (c >> 10)));
                        builder.Append((char)(0xDC00 + (c & 0x3FF)));
                    }
                    else
                    {
                        builder.Append((char)c);
                    }
                }
                return builder.ToString();
            }
        }
    }

    // A string view in double quotes, or null.
    public static string Quoted(StringView* view)
    {
        string? text = OfView(view);
        return text is null ? "null" : "\"" + text + "\"";
    }

    public static string Quoted(string? text) => text is null ? "null" : "\"" + text + "\"";

    // A double as C's "%.17g" writes it.
    public static string Number(double value)
    {
        if (double.IsNaN(value)) return "nan";
        if (double.IsInfinity(value)) return value > 0 ? "inf" : "-inf";
        return value.ToString("G17", CultureInfo.InvariantCulture).Replace('E', 'e');
    }

    // "Color(0xff102030)", or "Color()" for the empty color (an 8-byte record:
    // ARGB, known colour, state; state bit 0 set for a colour that is set).
    public static string Color(byte* record8)
    {
        uint argb = *(uint*)record8;
        ushort state = *(ushort*)(record8 + 6);
        if ((state & 1) == 0) return "Color()";
        return "Color(0x" + argb.ToString("x8") + ")";
    }

    public static string Color(ReadOnlySpan<byte> record8)
    {
        fixed (byte* p = record8) return Color(p);
    }

    public static string Record(byte* data, int size)
    {
        var builder = new System.Text.StringBuilder("{");
        for (int i = 0; i < size; ++i) builder.Append(data[i].ToString("x2"));
        return builder.Append('}').ToString();
    }
}
