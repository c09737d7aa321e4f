// Text of spreadsheet files that XML cannot carry as it is, in the escape
// spreadsheet files use: a character as _xHHHH_ (four hex digits of its
// UTF-16 code unit). Escaped are the characters XML forbids (control
// characters but tab and line feed, U+FFFE, U+FFFF, surrogates that are not
// a pair) and the carriage return, which XML readers turn into a line feed;
// a text that itself reads like an escape has its underscore escaped
// (_x005F_), so it reads back as written.
using System;
using System.Globalization;
using System.Text;

namespace Varnox.Refhost;

public static class OoxmlText
{
    public static string Escape(string text)
    {
        StringBuilder? escaped = null;
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            bool pair = char.IsHighSurrogate(ch) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]);
            if (pair)
            {
                escaped?.Append(ch).Append(text[i + 1]);
                ++i;
                continue;
            }
            if (!MustEscape(text, i))
            {
                escaped?.Append(ch);
                continue;
            }
            escaped ??= new StringBuilder(text, 0, i, text.Length + 16);
            escaped.Append("_x").Append(((int)ch).ToString("X4", CultureInfo.InvariantCulture)).Append('_');
        }
        return escaped?.ToString() ?? text;
    }

    public static string Unescape(string text)
    {
        int at = text.IndexOf("_x", StringComparison.Ordinal);
        if (at < 0) return text;
        var plain = new StringBuilder(text.Length);
        plain.Append(text, 0, at);
        for (int i = at; i < text.Length; ++i)
        {
            if (EscapeAt(text, i) is char ch)
            {
                plain.Append(ch);
                i += 6;
            }
            else plain.Append(text[i]);
        }
        return plain.ToString();
    }

    static bool MustEscape(string text, int i)
    {
        char ch = text[i];
        if (ch == '_') return EscapeAt(text, i) is not null;
        return ch == '\r' || (ch < 0x20 && ch != '\t' && ch != '\n') || ch is '\uFFFE' or '\uFFFF' || char.IsSurrogate(ch);
    }

    // The character an escape at `i` stands for, when there is one.
    static char? EscapeAt(string text, int i)
    {
        if (i + 7 > text.Length || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return null;
        return ushort.TryParse(text.AsSpan(i + 2, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out ushort code)
            ? (char)code : null;
    }
}
