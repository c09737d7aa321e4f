// The btp_ type-plumbing members that every SiApi class of
// Varnox.Bindrel.Interop offers on its target type (SiApiArrayList on
// System.Collections.ArrayList, ...). Each class forwards its members here
// with its own class name and target.
//
// Every record is an InteropArg of kind 0 reference / 1 value with its
// handle, or kind 0 with a null handle for None:
//   btp_TypeOf(out)            the target's System.Type; 1
//   btp_IsAssignable(ref)      1 when the object is of the target type; null: 0
//   btp_CastTo(ref, out)       null: 1 with 0; of the target type: 1 with a new
//                              handle; otherwise InvalidCastException and -1
//   btp_CastAs(ref, out)       of the target type: 1 with a new handle; null or otherwise 0
//   btp_ReInterpretObj(h, out) (classes only) null: 1 with 0; of the target
//                              type: 1 with a new handle; otherwise InvalidCastException and 0
using System;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

static unsafe class SiApiPlumbing
{
    public static string CastMessage(string type, string target) =>
        $"Unable to cast object of type '{type}' to type '{target}'.";

    // A new handle to the object as the target type: value objects are boxed
    // (copied), reference objects are the same object.
    static ulong HandleAsTarget(RefObject obj) => Handles.Add(obj.IsValue ? obj.CopyValue() : obj);

    public static int TypeOf(string cls, string target, ulong* result)
    {
        using var call = new Call(cls, "btp_TypeOf");
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "type");
            *result = Handles.Add(TypeObjects.Of(target));
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int IsAssignable(string cls, string target, InteropArg* reference)
    {
        using var call = new Call(cls, "btp_IsAssignable", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(reference, "obj");
            if (reference->Payload == 0) return 0;
            return TypeRelations.IsOfType(call.Object(reference->Payload).TypeName, target) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int CastTo(string cls, string target, InteropArg* reference, ulong* result)
    {
        using var call = new Call(cls, "btp_CastTo", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(reference, "obj");
            Call.NotNull(result, "result");
            if (reference->Payload == 0)
            {
                *result = 0;  // (T)null is null
                return 1;
            }
            RefObject obj = call.Object(reference->Payload);
            if (!TypeRelations.IsOfType(obj.TypeName, target))
                throw new InvalidCastException(CastMessage(obj.TypeName, target));
            *result = HandleAsTarget(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int CastAs(string cls, string target, InteropArg* reference, ulong* result)
    {
        using var call = new Call(cls, "btp_CastAs", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(reference, "obj");
            Call.NotNull(result, "result");
            *result = 0;
            if (reference->Payload == 0) return 0;  // null as T: nothing to hand out
            RefObject obj = call.Object(reference->Payload);
            if (!TypeRelations.IsOfType(obj.TypeName, target)) return 0;
            *result = HandleAsTarget(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int ReInterpretObj(string cls, string target, ulong h, ulong* result)
    {
        using var call = new Call(cls, "btp_ReInterpretObj", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            if (h == 0) return 1;
            RefObject obj = call.Object(h);
            if (!TypeRelations.IsOfType(obj.TypeName, target))
                throw new InvalidCastException(CastMessage(obj.TypeName, target));
            *result = HandleAsTarget(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
