// Varnox.Bindrel.Interop.ObjectHost: text, hash, equality, type and dispose of
// a wrapped object. The ...Obj members take any live handle; the ...Stc
// members take handles of value objects.
using System;
using System.Runtime.InteropServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe class ObjectHost
{
    const string Class = "Varnox.Bindrel.Interop.ObjectHost";

    static RefObject Target(Call call, bool value, ulong h) => value ? call.Value(h) : call.Object(h);

    static int ToText(string member, bool value, ulong h, nint* result)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = Target(call, value, h);
            Call.NotNull(result, "result");
            if (Callbacks.Get(CallbackSlot.PyStrBuilder) == 0)
                throw new InvalidOperationException("The PyStr builder callback is not set.");
            nint text = Callbacks.PyStr(obj.ToString());
            if (text == 0) return 0;  // the builder's error is pending
            *result = text;
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static int ToStringOfObj(ulong h, nint* result) => ToText("ToStringOfObj", false, h, result);
    [UnmanagedCallersOnly] public static int ToStringOfStc(ulong h, nint* result) => ToText("ToStringOfStc", true, h, result);

    static int Hash(string member, bool value, ulong h)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            return Target(call, value, h).Hash();
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static int GetHashOfObj(ulong h) => Hash("GetHashOfObj", false, h);
    [UnmanagedCallersOnly] public static int GetHashOfStc(ulong h) => Hash("GetHashOfStc", true, h);

    // The other operand is a reference record: kind 0 (reference wrapper) or 1
    // (value wrapper) with its handle, as the module's equality slots pass it;
    // kind 2 (the variant numbering's value wrapper) is taken too. These
    // compare with Object.Equals; a zero payload (None or a null reference)
    // and every other kind are not equal.
    static byte IsEquals(string member, bool value, ulong h, InteropArg* other)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h), Arg.Record("other", other));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = Target(call, value, h);
            Call.NotNull(other, "obj");
            if (other->Kind < 0 || other->Kind > 2 || other->Payload == 0) return 0;
            return obj.ValueEquals(call.Object(other->Payload)) ? (byte)1 : (byte)0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static byte IsEqualsOfObj(ulong h, InteropArg* other) => IsEquals("IsEqualsOfObj", false, h, other);
    [UnmanagedCallersOnly] public static byte IsEqualsOfStc(ulong h, InteropArg* other) => IsEquals("IsEqualsOfStc", true, h, other);

    [UnmanagedCallersOnly]
    public static byte IsTypeOf(ulong h, ulong typeHandle)
    {
        using var call = new Call(Class, "IsTypeOf", Arg.Handle("h", h), Arg.Handle("type", typeHandle));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = call.Object(h);
            RefObject type = call.Object(typeHandle);
            string? described = TypeObjects.Described(type)
                ?? throw new InvalidCastException($"Unable to cast object of type '{type.TypeName}' to type 'System.Type'.");
            return described == obj.TypeName ? (byte)1 : (byte)0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly]
    public static nint GetTypeName(ulong h) => TypeNames.Member(Class, h);

    static int GetType(string member, bool value, ulong h, ulong* result)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = Target(call, value, h);
            Call.NotNull(result, "type");
            *result = Handles.Add(TypeObjects.Of(obj.TypeName));
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static int GetObjType(ulong h, ulong* result) => GetType("GetObjType", false, h, result);
    [UnmanagedCallersOnly] public static int GetStcType(ulong h, ulong* result) => GetType("GetStcType", true, h, result);

    // Marks the object disposed; the handle stays valid until FreeInstance.
    [UnmanagedCallersOnly]
    public static void Dispose(ulong h)
    {
        using var call = new Call(Class, "Dispose", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            call.Object(h).Disposed = true;
        }
        catch (Exception e) { call.Fail(e); }
    }
}
