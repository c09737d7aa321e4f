// Varnox.Bindrel.Interop.SiApiEnumerable: GetEnumerator of any enumerable
// object of the assembly (its state an IEnumerableState), and the type
// plumbing of System.Collections.IEnumerable (an interface: no
// btp_ReInterpretObj).
using System;
using System.Runtime.InteropServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiEnumerable
{
    const string Class = "Varnox.Bindrel.Interop.SiApiEnumerable";
    const string Target = "System.Collections.IEnumerable";

    // 0 with the enumerator (a null handle when the object gives none); -1
    // after throwing.
    [UnmanagedCallersOnly]
    public static int GetEnumerator(ulong h, ReturnedRef* result)
    {
        using var call = new Call(Class, "GetEnumerator", Arg.Handle("h", h));
        try
        {
            RefObject obj = EnumerationMember.Open(call, result, "result", h);
            *result = default;
            var enumerable = EnumerationMember.StateAs<IEnumerableState>(obj, Target);
            RefObject? enumerator = enumerable.GetEnumerator(call, obj);
            if (call.Raised) return -1;
            if (enumerator is not null)
                *result = new ReturnedRef { TypeKey = RefObject.TypeKey(enumerator.TypeName), Handle = Handles.Add(enumerator) };
            return 0;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // Not called by the module; a Python iterable is not turned into a .NET object here.
    [UnmanagedCallersOnly]
    public static int CreateInstanceFromPyIterable(nint source, ulong* result)
    {
        using var call = new Call(Class, "CreateInstanceFromPyIterable", Arg.Pointer("source", source));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            throw new NotSupportedException("Creating an enumerable from a Python iterable is not supported.");
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
