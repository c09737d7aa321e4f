// Varnox.Bindrel.Interop.SiApiArrayList: the Python list operations on a
// .NET ArrayList, and the type plumbing of System.Collections.ArrayList (a
// class: with btp_ReInterpretObj). A slice removal with the step -1 names the
// run by its lowest index (RemoveRange); EnsureCapacity makes room for items
// about to be added.
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;
using V = Varnox.Bindrel.Interop.VariantItems;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiArrayList
{
    const string Class = "Varnox.Bindrel.Interop.SiApiArrayList";
    const string Target = "System.Collections.ArrayList";
    const CollectionKind Made = CollectionKind.ArrayList;

    [UnmanagedCallersOnly] public static int SqLength(ulong h) => M.SqLength<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int Add(ulong h, InteropArg* item) => M.Add<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int Remove(ulong h, InteropArg* item) => M.Remove<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int Clear(ulong h) => M.Clear<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int SqContains(ulong h, InteropArg* item) => M.SqContains<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int SqGetItem(ulong h, int index, nint* item) => M.SqGetItem<V>(Class, Target, h, index, (ulong*)item);
    [UnmanagedCallersOnly] public static nint SqGetItemNoCheck(ulong h, int index) => (nint)M.SqGetItemNoCheck<V>(Class, Target, h, index);
    [UnmanagedCallersOnly] public static int SqSetItem(ulong h, int index, InteropArg* item) => M.SqSetItem<V>(Class, Target, h, index, (ulong)item);
    [UnmanagedCallersOnly] public static int SqSetItemNoChek(ulong h, int index, InteropArg* item) => M.SetItemNoCheck<V>(Class, Target, "SqSetItemNoChek", h, index, (ulong)item);
    [UnmanagedCallersOnly] public static int Insert(ulong h, int index, InteropArg* item) => M.Insert<V>(Class, Target, h, index, (ulong)item);
    [UnmanagedCallersOnly] public static int RemoveAt(ulong h, int index) => M.RemoveAt<V>(Class, Target, h, index);
    [UnmanagedCallersOnly] public static int Pop(ulong h, int hasIndex, int index, nint* item) => M.Pop<V>(Class, Target, h, hasIndex, index, (ulong*)item);
    [UnmanagedCallersOnly] public static int SqInplaceConcat(ulong h, InteropArg* source) => M.SqInplaceConcat<V>(Class, Target, h, source);
    [UnmanagedCallersOnly] public static int SqInplaceRepeat(ulong h, int count) => M.SqInplaceRepeat<V>(Class, Target, h, count);
    [UnmanagedCallersOnly] public static int MpSetItems(ulong h, InteropArg* source, int start, int count, int step) => M.MpSetItems<V>(Class, Target, h, source, start, count, step);
    [UnmanagedCallersOnly] public static int MpRemoveItems(ulong h, int start, int count, int step) => M.MpRemoveItems<V>(Class, Target, true, h, start, count, step);
    [UnmanagedCallersOnly] public static int Reverse(ulong h) => M.Reverse<V>(Class, Target, h);
    [UnmanagedCallersOnly] public static int Sort(ulong h, int reverse) => M.Sort<V>(Class, Target, h, reverse);
    [UnmanagedCallersOnly] public static int IndexBy(ulong h, int hasStart, int start, int hasStop, int stop, InteropArg* item) => M.IndexBy<V>(Class, Target, h, hasStart, start, hasStop, stop, (ulong)item);
    [UnmanagedCallersOnly] public static int CountOf(ulong h, InteropArg* item) => M.CountOf<V>(Class, Target, h, (ulong)item);
    [UnmanagedCallersOnly] public static int EnsureCapacity(ulong h, int count) => M.EnsureCapacity<V>(Class, Target, h, count);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPySequence(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Sequence, source, result);
}
