// Varnox.Bindrel.Interop.SiApiEnumerator: MoveNext on any enumerator object
// of the assembly (its state an EnumeratorState), and the type plumbing of
// System.Collections.IEnumerator (an interface: no btp_ReInterpretObj).
using System;
using System.Runtime.InteropServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiEnumerator
{
    const string Class = "Varnox.Bindrel.Interop.SiApiEnumerator";
    const string Target = "System.Collections.IEnumerator";

    // Item with a new reference in *item, End past the last element, Error
    // with a Python error pending (thrown .NET exceptions included).
    [UnmanagedCallersOnly]
    public static int MoveNext(ulong h, nint* item)
    {
        using var call = new Call(Class, "MoveNext", Arg.Handle("h", h));
        try
        {
            RefObject enumerator = EnumerationMember.Open(call, item, "item", h);
            var state = EnumerationMember.StateAs<EnumeratorState>(enumerator, Target);
            int status = state.MoveNext(call, out nint current);
            if (status == MoveNextStatus.Item) *item = current;
            return status;
        }
        catch (Exception e) { call.Fail(e); return MoveNextStatus.Error; }
    }
}
