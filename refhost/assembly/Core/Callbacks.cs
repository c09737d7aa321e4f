// The callbacks the module hands over, one per ExchangeHost setter, and the
// builders of Python objects that go through them. Every pointer is kept as
// it was received; nothing here owns a Python reference.
using System;
using System.Threading;

namespace Varnox.Refhost;

public enum CallbackSlot
{
    Exception,             // SetExceptionCallback
    CatchAndClearError,    // SetCatchAndClearErrorCallback
    U16StrBuilder,         // SetU16StrBuilderCallback
    PyStrBuilder,          // SetPyStrBuilderCallback
    PyUnraisableStrBuilder, // SetPyUnraisableStrBuilderCallback
    PyBytesBuilder,        // SetPyBytesBuilderCallback
    PyObjApi,              // SetPyObjApiCallbacks
    PyStatic,              // SetPyStaticCallbacks
    PyGeneric,             // SetPyGenericCallbacks
}

public static unsafe class Callbacks
{
    static readonly string[] SetterNames =
    {
        "SetExceptionCallback", "SetCatchAndClearErrorCallback", "SetU16StrBuilderCallback",
        "SetPyStrBuilderCallback", "SetPyUnraisableStrBuilderCallback", "SetPyBytesBuilderCallback",
        "SetPyObjApiCallbacks", "SetPyStaticCallbacks", "SetPyGenericCallbacks",
    };

    static readonly nint[] Slots = new nint[SetterNames.Length];

    public static nint Get(CallbackSlot which) => Volatile.Read(ref Slots[(int)which]);

    public static void Set(CallbackSlot which, nint pointer) => Volatile.Write(ref Slots[(int)which], pointer);

    // The slot whose setter has that member name.
    public static bool BySetter(string? setter, out CallbackSlot which)
    {
        int index = setter is null ? -1 : Array.IndexOf(SetterNames, setter);
        which = (CallbackSlot)Math.Max(index, 0);
        return index >= 0;
    }

    // The record last handed to SetPyStaticCallbacks; null before.
    public static StaticCallbacks* Statics => (StaticCallbacks*)Get(CallbackSlot.PyStatic);

    public static PyObjApiCallbacks* ObjectApi => (PyObjApiCallbacks*)Get(CallbackSlot.PyObjApi);

    // Entry `index` (0..199) of the generic callback table: the address of the
    // element reader's function pointer; 0 when the table or entry is missing.
    public static nint GenericReader(int index)
    {
        var entries = (nint*)Get(CallbackSlot.PyGeneric);
        if (entries == null || index < 0 || index >= 200 || entries[index] == 0) return 0;
        return *(nint*)entries[index];
    }

    // A new Python str of the text (through the PyStr builder); 0 when no
    // builder is set or building failed (the builder's error is then pending).
    public static nint PyStr(ReadOnlySpan<char> text) => Build(CallbackSlot.PyStrBuilder, text);

    // A native UTF-16 string built by the module's U16 builder, or 0.
    public static nint U16Str(ReadOnlySpan<char> text) => Build(CallbackSlot.U16StrBuilder, text);

    static nint Build(CallbackSlot which, ReadOnlySpan<char> text)
    {
        var builder = (delegate* unmanaged<char*, int, nint>)Get(which);
        if (builder == null) return 0;
        fixed (char* units = text) return builder(units, text.Length);
    }

    public static nint PyBytes(ReadOnlySpan<byte> data)
    {
        var builder = (delegate* unmanaged<byte*, int, nint>)Get(CallbackSlot.PyBytesBuilder);
        if (builder == null) return 0;
        fixed (byte* bytes = data) return builder(bytes, data.Length);
    }

    // A new reference to None; 0 before the module handed its callbacks over.
    public static nint None()
    {
        var api = ObjectApi;
        return api == null ? 0 : api->NewNoneReference();
    }

    public static void DropReference(nint obj)
    {
        var api = ObjectApi;
        if (api != null && obj != 0) api->DropReference(obj);
    }

    public static void AddReference(nint obj)
    {
        var api = ObjectApi;
        if (api != null && obj != 0) api->AddReference(obj);
    }
}
