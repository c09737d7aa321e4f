// Values of a sheet's columns (widths, hidden flags) kept as runs of
// neighbouring columns set alike, so that a value set on a span of columns,
// as a file's col element sets it, costs one run whatever the span's width.
// A flag is a run of the value On.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class ColumnRuns
{
    public const double On = 1;

    // In order of their columns, none overlapping, none empty; neighbours of
    // equal values are one run.
    readonly List<(int First, int Last, double Value)> runs = new();

    public ColumnRuns() { }

    public ColumnRuns(ColumnRuns source) => runs.AddRange(source.runs);

    // The index of the first run that ends at or after the column.
    int FirstEndingFrom(int column)
    {
        int low = 0, high = runs.Count;
        while (low < high)
        {
            int middle = (low + high) / 2;
            if (runs[middle].Last < column) low = middle + 1;
            else high = middle;
        }
        return low;
    }

    public bool TryGetValue(int column, out double value)
    {
        int i = FirstEndingFrom(column);
        bool found = i < runs.Count && runs[i].First <= column;
        value = found ? runs[i].Value : 0;
        return found;
    }

    public bool Contains(int column) => TryGetValue(column, out _);

    // The runs, in order of their columns.
    public IReadOnlyList<(int First, int Last, double Value)> Runs => runs;

    public void Set(int first, int last, double value)
    {
        Remove(first, last);
        int i = FirstEndingFrom(first);
        runs.Insert(i, (first, last, value));
        MergeAround(i);
    }

    // Takes the columns from `first` to `last` out of every run: the runs
    // within go at once, and those that stick out keep what lies outside.
    public void Remove(int first, int last)
    {
        int i = FirstEndingFrom(first), end = i;
        while (end < runs.Count && runs[end].First <= last) ++end;
        if (end == i) return;
        var (before, after) = (runs[i], runs[end - 1]);
        runs.RemoveRange(i, end - i);
        if (after.Last > last) runs.Insert(i, (last + 1, after.Last, after.Value));
        if (before.First < first) runs.Insert(i, (before.First, first - 1, before.Value));
    }

    public void Clear() => runs.Clear();

    // Inserts `count` columns before `at`, or deletes them when count is
    // negative: what lies behind moves, and what passes `limit` goes.
    public void Shift(int at, int count, int limit)
    {
        long deletedEnd = count < 0 ? (long)at - count : at;
        var shifted = new List<(int First, int Last, double Value)>();
        foreach (var (first, last, value) in runs)
        {
            if (last < at)
            {
                shifted.Add((first, last, value));
                continue;
            }
            if (first < at) shifted.Add((first, at - 1, value));
            long from = Math.Max(first, deletedEnd), to = last;  // the part that moves
            if (first < at) from = Math.Max(from, at);
            if (from > to) continue;
            long movedFirst = from + count, movedLast = Math.Min(to + count, limit - 1L);
            if (movedFirst <= movedLast) shifted.Add(((int)movedFirst, (int)movedLast, value));
        }
        runs.Clear();
        foreach (var run in shifted)
        {
            runs.Add(run);
            MergeAround(runs.Count - 1);
        }
    }

    // Joins the run at `i` with its neighbours where they touch and agree.
    void MergeAround(int i)
    {
        if (i + 1 < runs.Count && runs[i + 1].First == runs[i].Last + 1 && runs[i + 1].Value.Equals(runs[i].Value))
        {
            runs[i] = (runs[i].First, runs[i + 1].Last, runs[i].Value);
            runs.RemoveAt(i + 1);
        }
        if (i > 0 && runs[i - 1].Last + 1 == runs[i].First && runs[i - 1].Value.Equals(runs[i].Value))
        {
            runs[i - 1] = (runs[i - 1].First, runs[i].Last, runs[i].Value);
            runs.RemoveAt(i);
        }
    }
}
