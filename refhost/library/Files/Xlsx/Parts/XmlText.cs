// Text of the parts that have no escape for what XML cannot carry (the
// document properties): a carriage return is written as a character
// reference, so that it reads back as itself rather than as the line feed
// XML readers make of a literal one, and a character XML cannot hold at all
// (a control character other than tab, line feed and carriage return,
// U+FFFE, U+FFFF, a surrogate that is not one of a pair) is refused before
// anything is written.
using System;
using System.Text;
using System.Xml;

namespace Varnox.Refhost;

static class XmlText
{
    // Writes carriage returns (and line breaks in attributes) as character references.
    public static readonly XmlWriterSettings Exact = new() { NewLineHandling = NewLineHandling.Entitize, Encoding = new UTF8Encoding(false) };

    // NotSupportedException naming `what` when the text holds a character XML cannot carry.
    public static void Check(string text, string what)
    {
        for (int i = 0; i < text.Length; ++i)
        {
            if (char.IsHighSurrogate(text[i]) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1])) ++i;
            else if (CannotCarry(text, i))
                throw new NotSupportedException($"{what} cannot be saved in a file: it holds the character U+{(int)text[i]:X4}, which XML cannot carry.");
        }
    }

    // Whether XML cannot carry the character at `i` (a surrogate counts with its neighbours).
    public static bool CannotCarry(string text, int i)
    {
        char ch = text[i];
        if (char.IsHighSurrogate(ch)) return i + 1 >= text.Length || !char.IsLowSurrogate(text[i + 1]);
        if (char.IsLowSurrogate(ch)) return i == 0 || !char.IsHighSurrogate(text[i - 1]);
        return (ch < 0x20 && ch is not ('\t' or '\n' or '\r')) || ch is '\uFFFE' or '\uFFFF';
    }
}
