// Names made of another name and a number ("Sheet3", "Sheet1 (2)",
// "Table1_2") where a file carries them: the name before the number is cut
// where the whole would not fit the file's bound, escapes counted
// (OoxmlText.StartThatFits), and it loses its trailing spaces, so that none
// is left doubled or trailing before the number's suffix ("Plan " gives
// "Plan (2)").
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class NumberedNames
{
    // The first of `stem` followed by suffix(n), n counting from `from`, that
    // `taken` lacks, each fitting `maxLength` characters in a file.
    public static string FirstFree(string stem, Func<int, string> suffix, int from, int maxLength, ISet<string> taken)
    {
        for (int n = from; ; ++n)
        {
            string end = suffix(n);
            string start = OoxmlText.StartThatFits(stem, end, maxLength).TrimEnd(' ');
            if (!taken.Contains(start + end)) return start + end;
        }
    }
}
