// Values of a sheet's columns (widths, hidden flags) kept as runs of
// neighbouring columns set alike, so that a value set on a span of columns,
// as a file's col element sets it, costs one run whatever the span's width.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class ColumnRuns
{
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

    public void Set(int first, int last, double value)
    {
        Remove(first, last);
        int i = FirstEndingFrom(first);
        runs.Insert(i, (first, last, value));
        MergeAround(i);
    }

    // Takes the columns from `first` to `last` out of every run.
    public void Remove(int first, int last)
    {
        int i = FirstEndingFrom(first);
        while (i < runs.Count && runs[i].First <= last)
        {
            var run = runs[i];
            runs.RemoveAt(i);
            if (run.Last > last) runs.Insert(i, (last + 1, run.Last, run.Value));
            if (run.First < first) runs.Insert(i++, (run.First, first - 1, run.Value));
        }
    }

    public void Clear() => runs.Clear();

    // Each column that has a value, in order.
    public IEnumerable<KeyValuePair<int, double>> Columns()
    {
        foreach (var (first, last, value) in runs)
            for (int column = first; column <= last; ++column) yield return new(column, value);
    }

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
