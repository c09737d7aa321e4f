// The journal of bridge calls, read by tests through the control surface.
//
// Entry format (one line per call, stable):
//   <class full name>.<member>(<arguments>)[ -> throw <exception type>: <message>[ (undelivered)]]
// Arguments are "name=value" joined by ", ", in parameter order; out-slots
// are not listed. Values: handles and pointers as "0x" and lower-case hex
// without leading zeros (a null pointer is "null"), integers in decimal, an
// InteropArg record as "{kind=<k>, payload=0x<hex>}", texts in double quotes.
// A member that throws a .NET exception gets the " -> throw" suffix;
// "(undelivered)" means that no exception callback was set.
// Example: "Varnox.Bindrel.Interop.ObjectHost.Dispose(h=0x5ab1000001000000)".
using System.Collections.Generic;

namespace Varnox.Refhost;

public static class Journal
{
    static readonly object Lock = new();
    static readonly List<string> Entries = new();
    static long first;  // index of Entries[0] (indices survive Clear)
    // Read without the lock by callers that skip building an entry's text
    // while the journal is off; a call racing a switch may miss its entry.
    static volatile bool enabled = Requested && !Quiet;

    // VARNOX_REFHOST_JOURNAL=1: the journal starts switched on (the test
    // suite asks for it). Otherwise it starts off: it keeps every entry until
    // cleared, so a long run of a program that never reads it would grow
    // without bound.
    public static bool Requested => System.Environment.GetEnvironmentVariable("VARNOX_REFHOST_JOURNAL") == "1";

    // VARNOX_REFHOST_QUIET=1: the journal starts switched off even when it is
    // asked for, so that benchmarks measure the bridge without the texts of
    // its entries.
    public static bool Quiet => System.Environment.GetEnvironmentVariable("VARNOX_REFHOST_QUIET") == "1";

    // True while entries are kept (no lock: a hint for skipping work).
    public static bool On => enabled;

    // Appends an entry; its index, or -1 while the journal is switched off.
    public static long Append(string entry)
    {
        lock (Lock)
        {
            if (!enabled) return -1;
            Entries.Add(entry);
            return first + Entries.Count - 1;
        }
    }

    // Appends text to the entry at `index` (ignored when it no longer exists).
    public static void Amend(long index, string suffix)
    {
        lock (Lock)
        {
            long i = index - first;
            if (index < 0 || i < 0 || i >= Entries.Count) return;
            Entries[(int)i] += suffix;
        }
    }

    public static long Count
    {
        get { lock (Lock) return Entries.Count; }
    }

    public static string? Entry(long index)
    {
        lock (Lock) return index < 0 || index >= Entries.Count ? null : Entries[(int)index];
    }

    public static void Clear()
    {
        lock (Lock)
        {
            first += Entries.Count;
            Entries.Clear();
        }
    }

    public static bool Enabled
    {
        get { lock (Lock) return enabled; }
        set { lock (Lock) enabled = value; }
    }
}

// Argument texts for journal entries ("name=value").
public static unsafe class Arg
{
    public static string Hex(ulong value) => "0x" + value.ToString("x");

    public static string Handle(string name, ulong handle) => name + "=" + Hex(handle);

    public static string Pointer(string name, void* pointer) => Pointer(name, (nint)pointer);

    public static string Pointer(string name, nint pointer) =>
        name + "=" + (pointer == 0 ? "null" : Hex((ulong)pointer));

    public static string Int(string name, long value) => name + "=" + value;

    public static string Text(string name, string? text) => name + "=" + (text is null ? "null" : "\"" + text + "\"");

    public static string Record(string name, InteropArg* record) =>
        record == null ? name + "=null" : name + "={kind=" + record->Kind + ", payload=" + Hex(record->Payload) + "}";
}
