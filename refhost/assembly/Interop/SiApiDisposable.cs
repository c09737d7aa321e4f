// Varnox.Bindrel.Interop.SiApiDisposable: the type plumbing of System.IDisposable.
using System.Runtime.InteropServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe class SiApiDisposable
{
    const string Class = "Varnox.Bindrel.Interop.SiApiDisposable";
    const string Target = "System.IDisposable";

    [UnmanagedCallersOnly] public static int btp_IsAssignable(InteropArg* r) => SiApiPlumbing.IsAssignable(Class, Target, r);
    [UnmanagedCallersOnly] public static int btp_TypeOf(ulong* o) => SiApiPlumbing.TypeOf(Class, Target, o);
    [UnmanagedCallersOnly] public static int btp_CastTo(InteropArg* r, ulong* o) => SiApiPlumbing.CastTo(Class, Target, r, o);
    [UnmanagedCallersOnly] public static int btp_CastAs(InteropArg* r, ulong* o) => SiApiPlumbing.CastAs(Class, Target, r, o);
}
