// Varnox.Bindrel.Interop.SiApiCntCollection: count, containment and counting
// of a value on any ICollection of the assembly, and the type plumbing of
// System.Collections.ICollection (an interface: no btp_ReInterpretObj).
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;
using V = Varnox.Bindrel.Interop.VariantItems;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiCntCollection
{
    const string Class = "Varnox.Bindrel.Interop.SiApiCntCollection";
    const string Target = "System.Collections.ICollection";
    const CollectionKind Made = CollectionKind.List;

    [UnmanagedCallersOnly] public static int SqLength(ulong h) => M.SqLength<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int SqContains(ulong h, InteropArg* item) => M.SqContains<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int CountOf(ulong h, InteropArg* item) => M.CountOf<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPyIterable(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Iterable, source, result);
}
