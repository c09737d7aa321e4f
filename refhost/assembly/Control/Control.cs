// The control surface that the tests use, reached the way the module reaches
// its bridges: a delegate by assembly, class and member name through the
// wrapper library. Member names are those of the native exports the tests
// bind (refhost_<what>); texts cross as NUL-terminated UTF-8.
//
// This part: the handle table, the journal, scripted exceptions, the
// callbacks received, and a forced garbage collection.
using System;
using System.Runtime.InteropServices;
using Varnox.Bindrel.Interop;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    [UnmanagedCallersOnly]
    public static long refhost_live_handles() => Handles.LiveCount;

    // A new reference object of the type, under a new handle; 0 for no name.
    [UnmanagedCallersOnly]
    public static ulong refhost_new_object(byte* typeFullName) => NewObject(typeFullName, false);

    // A new value object of the type, under a new handle; 0 for no name.
    [UnmanagedCallersOnly]
    public static ulong refhost_new_value(byte* typeFullName) => NewObject(typeFullName, true);

    static ulong NewObject(byte* typeFullName, bool isValue)
    {
        string? name = ControlText.Read(typeFullName);
        return string.IsNullOrEmpty(name) ? 0 : Handles.Add(new RefObject(name, isValue));
    }

    // 0 for a live handle (now released), -1 otherwise.
    [UnmanagedCallersOnly]
    public static int refhost_release(ulong h) => Handles.Release(h) == HandleStatus.Live ? 0 : -1;

    // The .NET full type name of a live handle's object; null otherwise.
    [UnmanagedCallersOnly]
    public static nint refhost_handle_type_name(ulong h) => ControlText.Hand(Handles.Live(h)?.TypeName);

    // 1 when a live handle's object was disposed, 0 when not, -1 for no live handle.
    [UnmanagedCallersOnly]
    public static int refhost_handle_disposed(ulong h)
    {
        RefObject? obj = Handles.Live(h);
        return obj is null ? -1 : obj.Disposed ? 1 : 0;
    }

    [UnmanagedCallersOnly]
    public static long refhost_journal_count() => Journal.Count;

    [UnmanagedCallersOnly]
    public static nint refhost_journal_entry(long i) => ControlText.Hand(Journal.Entry(i));

    [UnmanagedCallersOnly]
    public static void refhost_journal_clear() => Journal.Clear();

    // Switches journaling on (non-zero) or off (for benchmarks).
    [UnmanagedCallersOnly]
    public static void refhost_journal_enable(int on) => Journal.Enabled = on != 0;

    // 1 while the journal keeps entries, 0 while it is off: what is in force,
    // whatever the environment asked for.
    [UnmanagedCallersOnly]
    public static int refhost_journal_enabled() => Journal.Enabled ? 1 : 0;

    // The pointer last handed to the ExchangeHost setter of that name (for
    // example "SetExceptionCallback"); null if none or an unknown name.
    [UnmanagedCallersOnly]
    public static nint refhost_callback(byte* setterMemberName) =>
        Callbacks.BySetter(ControlText.Read(setterMemberName), out var which) ? Callbacks.Get(which) : 0;

    [UnmanagedCallersOnly]
    public static int refhost_init_services_calls() => ExchangeHost.InitServicesCalls;

    // Every later call of the member ("<class full name>.<member>") throws the
    // exception through the exception callback and returns its default
    // result. A null exception type removes that member's script. The type
    // "!null-dereference" makes the member dereference a null pointer instead.
    [UnmanagedCallersOnly]
    public static void refhost_script_throw(byte* classDotMember, byte* exceptionType, byte* message)
    {
        string? key = ControlText.Read(classDotMember);
        if (key is null) return;
        string? type = ControlText.Read(exceptionType);
        if (type is null)
            Scripts.ClearMember(key);
        else
            Scripts.Throw(key, type, ControlText.Read(message) ?? "");
    }

    [UnmanagedCallersOnly]
    public static void refhost_script_clear() => Scripts.Clear();

    // A full, compacting garbage collection, waiting for finalizers: objects
    // move, so anything that held an address instead of a handle would break.
    [UnmanagedCallersOnly]
    public static void refhost_collect_garbage()
    {
        GC.Collect(GC.MaxGeneration, GCCollectionMode.Forced, true, true);
        GC.WaitForPendingFinalizers();
        GC.Collect(GC.MaxGeneration, GCCollectionMode.Forced, true, true);
    }

    // How many garbage collections of the oldest generation have run.
    [UnmanagedCallersOnly]
    public static int refhost_collection_count() => GC.CollectionCount(GC.MaxGeneration);

    // The managed thread id of the calling thread (each native thread that
    // enters the runtime gets its own).
    [UnmanagedCallersOnly]
    public static int refhost_thread_id() => Environment.CurrentManagedThreadId;
}
