// Varnox.Bindrel.Interop.ExchangeHost: takes the module's callbacks, releases
// handles, answers type names and boxes values.
using System;
using System.Runtime.InteropServices;
using System.Threading;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe class ExchangeHost
{
    const string Class = "Varnox.Bindrel.Interop.ExchangeHost";

    static int initServicesCalls;

    public static int InitServicesCalls => Volatile.Read(ref initServicesCalls);

    [UnmanagedCallersOnly]
    public static nint GetTypeName(ulong h) => TypeNames.Member(Class, h);

    static int Set(string member, CallbackSlot which, nint pointer, string parameter)
    {
        using var call = new Call(Class, member, Arg.Pointer(parameter, pointer));
        try
        {
            call.ThrowIfScripted();
            Callbacks.Set(which, pointer);
        }
        catch (Exception e) { call.Fail(e); }
        return 0;
    }

    [UnmanagedCallersOnly] public static int SetExceptionCallback(nint fn) => Set("SetExceptionCallback", CallbackSlot.Exception, fn, "fn");
    [UnmanagedCallersOnly] public static int SetCatchAndClearErrorCallback(nint fn) => Set("SetCatchAndClearErrorCallback", CallbackSlot.CatchAndClearError, fn, "fn");
    [UnmanagedCallersOnly] public static int SetU16StrBuilderCallback(nint fn) => Set("SetU16StrBuilderCallback", CallbackSlot.U16StrBuilder, fn, "fn");
    [UnmanagedCallersOnly] public static int SetPyStrBuilderCallback(nint fn) => Set("SetPyStrBuilderCallback", CallbackSlot.PyStrBuilder, fn, "fn");
    [UnmanagedCallersOnly] public static int SetPyUnraisableStrBuilderCallback(nint fn) => Set("SetPyUnraisableStrBuilderCallback", CallbackSlot.PyUnraisableStrBuilder, fn, "fn");
    [UnmanagedCallersOnly] public static int SetPyBytesBuilderCallback(nint fn) => Set("SetPyBytesBuilderCallback", CallbackSlot.PyBytesBuilder, fn, "fn");
    [UnmanagedCallersOnly] public static int SetPyObjApiCallbacks(nint table) => Set("SetPyObjApiCallbacks", CallbackSlot.PyObjApi, table, "table");
    [UnmanagedCallersOnly] public static int SetPyStaticCallbacks(nint table) => Set("SetPyStaticCallbacks", CallbackSlot.PyStatic, table, "table");
    [UnmanagedCallersOnly] public static int SetPyGenericCallbacks(nint table) => Set("SetPyGenericCallbacks", CallbackSlot.PyGeneric, table, "table");

    [UnmanagedCallersOnly]
    public static void FreePendingArgs()
    {
        using var call = new Call(Class, "FreePendingArgs");
        try { call.ThrowIfScripted(); }
        catch (Exception e) { call.Fail(e); }
    }

    // Bound twice by the module: for object handles and for value handles.
    [UnmanagedCallersOnly]
    public static void FreeInstance(ulong h)
    {
        using var call = new Call(Class, "FreeInstance", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            HandleStatus status = Handles.Release(h, out bool keepsPython);
            if (status != HandleStatus.Live) throw Call.BadHandle(h, status);
            if (keepsPython) PythonReference.CollectReleased();
        }
        catch (Exception e) { call.Fail(e); }
    }

    [UnmanagedCallersOnly]
    public static int InitServices()
    {
        using var call = new Call(Class, "InitServices");
        try
        {
            call.ThrowIfScripted();
            Interlocked.Increment(ref initServicesCalls);
        }
        catch (Exception e) { call.Fail(e); }
        return 0;
    }

    [UnmanagedCallersOnly]
    public static ulong BoxStcTarget(ulong valueHandle)
    {
        using var call = new Call(Class, "BoxStcTarget", Arg.Handle("h", valueHandle));
        try
        {
            call.ThrowIfScripted();
            return Handles.Add(call.Value(valueHandle).CopyValue());
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}

// The GetTypeName member that ExchangeHost and ObjectHost both offer: the
// object's .NET full type name as a native UTF-16 string.
static class TypeNames
{
    public static nint Member(string cls, ulong h)
    {
        using var call = new Call(cls, "GetTypeName", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = call.Object(h);
            if (Callbacks.Get(CallbackSlot.U16StrBuilder) == 0)
                throw new InvalidOperationException("The UTF-16 string builder callback is not set.");
            return Callbacks.U16Str(obj.TypeName);
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
