// Text of spreadsheet files that XML cannot carry as it is, in the escape
// spreadsheet files use: a character as _xHHHH_ (four hex digits of its
// UTF-16 code unit). Escaped are the characters XML forbids (control
// characters but tab and line feed, U+FFFE, U+FFFF, surrogates that are not
// a pair) and the carriage return, which XML readers turn into a line feed;
// a text that itself reads like an escape has its underscore escaped
// (_x005F_), so it reads back as written. Every SpreadsheetML string of a
// file takes the escape (cell text, formulas, sheet, table and column
// names, font names, number format codes); where the schema bounds such a
// string, the bound counts the escaped text, and a text that does not fit
// is refused before anything is written. Parts without the escape (the
// document properties) carry every character XML can hold and refuse the
// others (XmlText).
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

    // The text as a file writes it where the schema allows at most `maxLength`
    // characters; NotSupportedException naming the text (`subject`: "The
    // font name 'Arial'") when it is longer.
    public static string Escape(string text, int maxLength, Func<string> subject)
    {
        string escaped = Escape(text);
        if (escaped.Length <= maxLength) return escaped;
        throw new NotSupportedException($"{subject()} cannot be saved in a file: a file holds at most {maxLength} characters " +
                                        $"there, and it takes {escaped.Length}{(escaped.Length != text.Length ? " with its escapes" : "")}.");
    }

    // The longest start of `text`, in whole characters (never half a
    // surrogate pair), that followed by `suffix` a file writes in at most
    // `maxLength` characters, escapes counted (the escape of the whole, as
    // the suffix can make or break one): `text` itself when it fits.
    public static string StartThatFits(string text, string suffix, int maxLength)
    {
        // An escape never writes fewer characters than it stands for.
        int end = Math.Min(text.Length, Math.Max(0, maxLength - suffix.Length));
        while (end > 0 && (SplitsPair(text, end) || Escape(text[..end] + suffix).Length > maxLength)) --end;
        return text[..end];
    }

    static bool SplitsPair(string text, int at) =>
        at < text.Length && char.IsHighSurrogate(text[at - 1]) && char.IsLowSurrogate(text[at]);

    // A text as messages show it: escaped, and cut after 40 characters.
    public static string Shown(string text)
    {
        string escaped = Escape(text);
        if (escaped.Length <= 40) return escaped;
        return escaped[..(SplitsPair(escaped, 40) ? 39 : 40)] + "…";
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
        return ch == '\r' || XmlText.CannotCarry(text, i);
    }

    // The character an escape at `i` stands for, when there is one.
    static char? EscapeAt(string text, int i)
    {
        if (i + 7 > text.Length || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return null;
        return ushort.TryParse(text.AsSpan(i + 2, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out ushort code)
            ? (char)code : null;
    }
}
