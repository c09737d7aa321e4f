// Varnox.Bindrel.Interop.SiApiReadOnlyCollectionBase: creation from Python
// and the type plumbing of ReadOnlyCollectionBase objects (a class: with
// btp_ReInterpretObj). Their count and items go through SiApiCntCollection
// and enumeration.
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiReadOnlyCollectionBase
{
    const string Class = "Varnox.Bindrel.Interop.SiApiReadOnlyCollectionBase";
    const string Target = "System.Collections.ReadOnlyCollectionBase";
    const CollectionKind Made = CollectionKind.ReadOnly;

    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPySequence(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Sequence, source, result);
}
