// Scripted results: every later call of a member ("<bridge class>.<member>")
// hands out the result a test wrote as text instead of the default. The text
// is the result, then " | out <parameter>=<value>" segments naming out values
// (for a member without a result it may start with "| out "), and last
// " | throw <exception type>: <message>": the exception the member raises
// after handing out the result and its out values.
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class ScriptedResult
{
    const string OutMark = " | out ";
    const string ThrowMark = " | throw ";

    public string Result = "";
    public readonly Dictionary<string, string> Outs = new();
    public bool Throws;
    public string ThrowType = "";
    public string ThrowMessage = "";

    public static ScriptedResult Parse(string text)
    {
        var script = new ScriptedResult();
        int bar = text.IndexOf(ThrowMark, System.StringComparison.Ordinal);
        if (bar >= 0)
        {
            string rest = text.Substring(bar + ThrowMark.Length);
            int colon = rest.IndexOf(": ", System.StringComparison.Ordinal);
            script.ThrowType = colon < 0 ? rest : rest.Substring(0, colon);
            script.ThrowMessage = colon < 0 ? "" : rest.Substring(colon + 2);
            script.Throws = true;
            text = text.Substring(0, bar);
        }
        if (text.StartsWith(OutMark.Substring(1), System.StringComparison.Ordinal)) text = " " + text;
        int at = text.IndexOf(OutMark, System.StringComparison.Ordinal);
        string outs = at < 0 ? "" : text.Substring(at);
        if (at >= 0) text = text.Substring(0, at);
        for (int next = 0; next < outs.Length;)
        {
            int start = next + OutMark.Length;
            int end = outs.IndexOf(OutMark, start, System.StringComparison.Ordinal);
            string segment = end < 0 ? outs.Substring(start) : outs.Substring(start, end - start);
            int eq = segment.IndexOf('=');
            if (eq >= 0) script.Outs[segment.Substring(0, eq)] = segment.Substring(eq + 1);
            next = end < 0 ? outs.Length : end;
        }
        script.Result = text;
        return script;
    }
}

public static class ScriptedResults
{
    static readonly Dictionary<string, string> Texts = new();
    static volatile int count;  // Texts.Count, read without the lock

    // False while no member has a scripted result.
    public static bool Any => count != 0;

    // A null text removes the member's script.
    public static void Set(string classDotMember, string? text)
    {
        lock (Texts)
        {
            if (text is null)
                Texts.Remove(classDotMember);
            else
                Texts[classDotMember] = text;
            count = Texts.Count;
        }
    }

    public static void Clear()
    {
        lock (Texts)
        {
            Texts.Clear();
            count = 0;
        }
    }

    // The member's script, parsed afresh for each call; null when none.
    public static ScriptedResult? Find(string classDotMember)
    {
        string? text;
        lock (Texts)
            if (!Texts.TryGetValue(classDotMember, out text)) return null;
        return ScriptedResult.Parse(text);
    }
}
