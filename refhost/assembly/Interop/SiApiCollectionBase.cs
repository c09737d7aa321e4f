// Varnox.Bindrel.Interop.SiApiCollectionBase: creation from Python and the
// type plumbing of CollectionBase objects (a class: with btp_ReInterpretObj).
// Their list operations go through SiApiCntList.
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiCollectionBase
{
    const string Class = "Varnox.Bindrel.Interop.SiApiCollectionBase";
    const string Target = "System.Collections.CollectionBase";
    const CollectionKind Made = CollectionKind.Collection;

    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPySequence(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Sequence, source, result);
}
