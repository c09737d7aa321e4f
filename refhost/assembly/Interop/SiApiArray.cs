// Varnox.Bindrel.Interop.SiApiArray: the Python list operations that keep
// the length of a .NET array, and the type plumbing of System.Array (a class:
// with btp_ReInterpretObj).
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;
using V = Varnox.Bindrel.Interop.VariantItems;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiArray
{
    const string Class = "Varnox.Bindrel.Interop.SiApiArray";
    const string Target = "System.Array";
    const CollectionKind Made = CollectionKind.Array;

    [UnmanagedCallersOnly] public static int SqLength(ulong h) => M.SqLength<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int SqContains(ulong h, InteropArg* item) => M.SqContains<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int SqGetItem(ulong h, int index, nint* item) => M.SqGetItem<V>(Class, Target, h, index, (ulong*)item);
    [UnmanagedCallersOnly] public static nint SqGetItemNoCheck(ulong h, int index) => (nint)M.SqGetItemNoCheck<V>(Class, Target, h, index);
    [UnmanagedCallersOnly] public static int SqSetItem(ulong h, int index, InteropArg* item) => M.SqSetItem<V>(Class, Target, h, index, (ulong)item);
    [UnmanagedCallersOnly] public static int SqSetItemNoChek(ulong h, int index, InteropArg* item) => M.SetItemNoCheck<V>(Class, Target, "SqSetItemNoChek", h, index, (ulong)item);
    [UnmanagedCallersOnly] public static int MpSetItems(ulong h, InteropArg* source, int start, int count, int step) => M.MpSetItems<V>(Class, Target, h, source, start, count, step);
    [UnmanagedCallersOnly] public static int Reverse(ulong h) => M.Reverse<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int Sort(ulong h, int reverse) => M.Sort<V>(Class, Target, h, reverse);
    [UnmanagedCallersOnly] public static int IndexBy(ulong h, int hasStart, int start, int hasStop, int stop, InteropArg* item) => M.IndexBy<V>(Class, Target, h, hasStart, start, hasStop, stop, (ulong)item);
    [UnmanagedCallersOnly] public static int CountOf(ulong h, InteropArg* item) => M.CountOf<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPySequence(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Sequence, source, result);
}
