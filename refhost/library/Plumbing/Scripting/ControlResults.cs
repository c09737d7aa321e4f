// The control members of scripted results (see ScriptedResults).
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    // Every later call of the member ("<bridge class>.<member>") returns the
    // result written as text, by the member's result kind: integers and
    // enumeration values in decimal (or 0x hex), True/False, a double, the
    // text of a str or bytes, "null", "new" (a new object of the declared
    // type) or a live handle for objects, 0xAARRGGBB for a color, "str:",
    // "int:", "float:", "bool:" or "none" for an object result. Out values
    // follow as " | out <parameter>=<value>" in the same forms, an exception
    // last as " | throw <type>: <message>". A null text removes the script.
    [UnmanagedCallersOnly]
    public static void refhost_script_return(byte* classDotMember, byte* text)
    {
        string? key = ControlText.Read(classDotMember);
        if (key is not null) ScriptedResults.Set(key, ControlText.Read(text));
    }

    [UnmanagedCallersOnly]
    public static void refhost_script_return_clear() => ScriptedResults.Clear();
}
