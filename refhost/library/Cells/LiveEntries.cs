// The entries of a store's cells that exist now, by place: one entry per
// cell while anything holds it (a Cell object handed out, code at work on
// it), so two reads of a cell give the same entry and the same Cell object.
// An entry nobody holds any more is let go: the map refers to it weakly, and
// the dead references are swept out as the map grows. An entry whose Cell
// object came to hold something of its own (a property kept in its bag, a
// child object) is kept for as long as the store lives, as every entry once
// was. The store's lock guards the map.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class LiveEntries
{
    const int FirstSweep = 1024;
    const int MaxSpare = 1024;

    // A kept entry itself, else a weak reference to it.
    readonly Dictionary<long, object> byPlace = new();
    // Weak references freed by a sweep, reused for new entries.
    readonly Stack<WeakReference<CellEntry>> spare = new();
    int sweepAt = FirstSweep;

    static long Key(int row, int column) => ((long)row << 20) | (uint)column;

    public CellEntry? Find(int row, int column)
    {
        if (!byPlace.TryGetValue(Key(row, column), out object? held)) return null;
        return Target(held);
    }

    static CellEntry? Target(object held) =>
        held as CellEntry ?? (((WeakReference<CellEntry>)held).TryGetTarget(out CellEntry? e) ? e : null);

    public void Add(CellEntry e)
    {
        long key = Key(e.Row, e.Column);
        if (byPlace.TryGetValue(key, out object? held) && held is WeakReference<CellEntry> dead && !dead.TryGetTarget(out _))
        {
            dead.SetTarget(e);  // the place's entry is gone: its reference serves again
            return;
        }
        if (byPlace.Count >= sweepAt) Sweep();
        WeakReference<CellEntry> weak;
        if (spare.Count > 0)
        {
            weak = spare.Pop();
            weak.SetTarget(e);
        }
        else
        {
            weak = new WeakReference<CellEntry>(e);
        }
        byPlace[key] = weak;
    }

    // Holds the entry for good.
    public void Keep(CellEntry e)
    {
        long key = Key(e.Row, e.Column);
        if (byPlace.TryGetValue(key, out object? held) && held is WeakReference<CellEntry> weak &&
            weak.TryGetTarget(out CellEntry? target) && ReferenceEquals(target, e))
        {
            byPlace[key] = e;
            Release(weak);
        }
    }

    void Release(WeakReference<CellEntry> weak)
    {
        weak.SetTarget(null!);
        if (spare.Count < MaxSpare) spare.Push(weak);
    }

    void Sweep()
    {
        var dead = new List<long>();
        foreach (var (key, held) in byPlace)
            if (Target(held) is null) dead.Add(key);
        foreach (long key in dead)
        {
            Release((WeakReference<CellEntry>)byPlace[key]);
            byPlace.Remove(key);
        }
        sweepAt = Math.Max(FirstSweep, byPlace.Count * 2);
    }

    // The living entries, each with whether it is kept for good.
    public List<(CellEntry Entry, bool Kept)> All()
    {
        var all = new List<(CellEntry, bool)>(byPlace.Count);
        foreach (object held in byPlace.Values)
            if (Target(held) is CellEntry e) all.Add((e, held is CellEntry));
        return all;
    }

    public void Clear()
    {
        foreach (object held in byPlace.Values)
            if (held is WeakReference<CellEntry> weak) Release(weak);
        byPlace.Clear();
        sweepAt = FirstSweep;
    }

    // Takes the entry out of its place (row, column).
    public void Remove(CellEntry e, int row, int column)
    {
        long key = Key(row, column);
        if (byPlace.TryGetValue(key, out object? held) && ReferenceEquals(Target(held), e))
        {
            byPlace.Remove(key);
            if (held is WeakReference<CellEntry> weak) Release(weak);
        }
    }

    // Puts an entry back at the place its Row and Column now hold, held as before.
    public void Put(CellEntry e, bool kept)
    {
        if (kept) byPlace[Key(e.Row, e.Column)] = e;
        else Add(e);
    }
}
