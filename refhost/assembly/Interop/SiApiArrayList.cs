// Varnox.Bindrel.Interop.SiApiArrayList: the Python list operations on a
// .NET ArrayList, and the type plumbing of System.Collections.ArrayList (a
// class: with btp_ReInterpretObj). A slice removal with the step -1 names the
// run by its lowest index (RemoveRange); EnsureCapacity makes room for items
// about to be added.
using System.Runtime.InteropServices;
using Varnox.Refhost;
using M = Varnox.Bindrel.Interop.CollectionMembers;

namespace Varnox.Bindrel.Interop;

public static unsafe class SiApiArrayList
{
    const string Class = "Varnox.Bindrel.Interop.SiApiArrayList";
    const string Target = "System.Collections.ArrayList";
    const CollectionKind Made = CollectionKind.ArrayList;

    [UnmanagedCallersOnly] public static int SqLength(ulong h) => M.SqLength(Class, Target, h);
    [UnmanagedCallersOnly] public static int Add(ulong h, InteropArg* item) => M.Add(Class, Target, h, item);
    [UnmanagedCallersOnly] public static int Remove(ulong h, InteropArg* item) => M.Remove(Class, Target, h, item);
    [UnmanagedCallersOnly] public static int Clear(ulong h) => M.Clear(Class, Target, h);
    [UnmanagedCallersOnly] public static int SqContains(ulong h, InteropArg* item) => M.SqContains(Class, Target, h, item);
    [UnmanagedCallersOnly] public static int SqGetItem(ulong h, int index, nint* item) => M.SqGetItem(Class, Target, h, index, item);
    [UnmanagedCallersOnly] public static nint SqGetItemNoCheck(ulong h, int index) => M.SqGetItemNoCheck(Class, Target, h, index);
    [UnmanagedCallersOnly] public static int SqSetItem(ulong h, int index, InteropArg* item) => M.SqSetItem(Class, Target, h, index, item);
    [UnmanagedCallersOnly] public static int SqSetItemNoChek(ulong h, int index, InteropArg* item) => M.SetItemNoCheck(Class, Target, "SqSetItemNoChek", h, index, item);
    [UnmanagedCallersOnly] public static int Insert(ulong h, int index, InteropArg* item) => M.Insert(Class, Target, h, index, item);
    [UnmanagedCallersOnly] public static int RemoveAt(ulong h, int index) => M.RemoveAt(Class, Target, h, index);
    [UnmanagedCallersOnly] public static int Pop(ulong h, int hasIndex, int index, nint* item) => M.Pop(Class, Target, h, hasIndex, index, item);
    [UnmanagedCallersOnly] public static int SqInplaceConcat(ulong h, InteropArg* source) => M.SqInplaceConcat(Class, Target, h, source);
    [UnmanagedCallersOnly] public static int SqInplaceRepeat(ulong h, int count) => M.SqInplaceRepeat(Class, Target, h, count);
    [UnmanagedCallersOnly] public static int MpSetItems(ulong h, InteropArg* source, int start, int count, int step) => M.MpSetItems(Class, Target, h, source, start, count, step);
    [UnmanagedCallersOnly] public static int MpRemoveItems(ulong h, int start, int count, int step) => M.MpRemoveItems(Class, Target, true, h, start, count, step);
    [UnmanagedCallersOnly] public static int Reverse(ulong h) => M.Reverse(Class, Target, h);
    [UnmanagedCallersOnly] public static int Sort(ulong h, int reverse) => M.Sort(Class, Target, h, reverse);
    [UnmanagedCallersOnly] public static int IndexBy(ulong h, int hasStart, int start, int hasStop, int stop, InteropArg* item) => M.IndexBy(Class, Target, h, hasStart, start, hasStop, stop, item);
    [UnmanagedCallersOnly] public static int CountOf(ulong h, InteropArg* item) => M.CountOf(Class, Target, h, item);
    [UnmanagedCallersOnly] public static int EnsureCapacity(ulong h, int count) => M.EnsureCapacity(Class, Target, h, count);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPyList(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.List, source, result);
    [UnmanagedCallersOnly] public static int CreateInstanceFromPySequence(nint source, ulong* result) => M.CreateInstanceFromPython(Class, Made, M.PythonSource.Sequence, source, result);

    [UnmanagedCallersOnly] public static int btp_IsAssignable(InteropArg* r) => SiApiPlumbing.IsAssignable(Class, Target, r);
    [UnmanagedCallersOnly] public static int btp_TypeOf(ulong* o) => SiApiPlumbing.TypeOf(Class, Target, o);
    [UnmanagedCallersOnly] public static int btp_CastTo(InteropArg* r, ulong* o) => SiApiPlumbing.CastTo(Class, Target, r, o);
    [UnmanagedCallersOnly] public static int btp_CastAs(InteropArg* r, ulong* o) => SiApiPlumbing.CastAs(Class, Target, r, o);
    [UnmanagedCallersOnly] public static int btp_ReInterpretObj(ulong h, ulong* o) => SiApiPlumbing.ReInterpretObj(Class, Target, h, o);
}
