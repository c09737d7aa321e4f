// Sorts the lines (rows, or columns when sorting left to right) of a block
// of stored cells by key lines: numbers and dates first, then texts, then
// booleans, in the key's order, and empty cells always last; equal keys keep
// their lines in place (a stable sort). The cells' contents and formulas
// move with their line; the cells themselves stay where they are.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;

namespace Varnox.Refhost;

sealed class CellBlockSorter
{
    const int Descending = 1;  // SortOrder.DESCENDING; NATURAL sorts as ASCENDING

    readonly CellStore store;
    readonly int firstLine, lastLine, firstCross, lastCross;
    readonly bool byColumns, caseSensitive, textAsNumber;

    public CellBlockSorter(CellStore store, (int StartRow, int StartColumn, int EndRow, int EndColumn) area, bool byColumns,
                           bool hasHeaders, bool caseSensitive, bool textAsNumber)
    {
        this.store = store;
        this.byColumns = byColumns;
        this.caseSensitive = caseSensitive;
        this.textAsNumber = textAsNumber;
        (firstLine, lastLine, firstCross, lastCross) = byColumns
            ? (area.StartColumn, area.EndColumn, area.StartRow, area.EndRow)
            : (area.StartRow, area.EndRow, area.StartColumn, area.EndColumn);
        if (hasHeaders) ++firstLine;  // the header line stays first
    }

    // Sorts the block; for each line of the result, the offset (from the
    // first sorted line) of the line it came from.
    public int[] Sort(List<(int Index, int Order)> keys)
    {
        if (keys.Count == 0) throw new InvalidOperationException("The sorter has no key.");
        foreach (var (index, _) in keys)
            if (index < firstCross || index > lastCross)
                throw new ArgumentException($"The key {index} lies outside the area to sort.", "key");
        int count = Math.Max(0, lastLine - firstLine + 1);
        lock (store)
        {
            List<(Value Content, string? Formula)[]> lines = Enumerable.Range(firstLine, count).Select(Read).ToList();
            int[] order = Enumerable.Range(0, count).OrderBy(k => k, Comparer<int>.Create((a, b) => Compare(lines[a], lines[b], keys))).ToArray();
            for (int k = 0; k < count; ++k) Write(firstLine + k, lines[order[k]]);
            return order;
        }
    }

    (int Row, int Column) Place(int line, int cross) => byColumns ? (cross, line) : (line, cross);

    (Value, string?)[] Read(int line)
    {
        var cells = new (Value, string?)[lastCross - firstCross + 1];
        for (int c = firstCross; c <= lastCross; ++c)
        {
            var (row, column) = Place(line, c);
            cells[c - firstCross] = store.At(row, column) is CellSlot e ? (e.Content, e.Formula) : (Value.Null, null);
        }
        return cells;
    }

    void Write(int line, (Value Content, string? Formula)[] cells)
    {
        for (int c = firstCross; c <= lastCross; ++c)
        {
            var (row, column) = Place(line, c);
            var (content, formula) = cells[c - firstCross];
            CellEntry? entry = content.Kind == ValueKind.Null && formula is null ? store.Find(row, column) : store.Get(row, column);
            if (entry is null) continue;
            entry.Content = content;
            entry.Formula = formula;
        }
    }

    int Compare((Value, string?)[] a, (Value, string?)[] b, List<(int Index, int Order)> keys)
    {
        foreach (var (index, order) in keys)
        {
            Value x = a[index - firstCross].Item1, y = b[index - firstCross].Item1;
            bool xEmpty = x.Kind == ValueKind.Null, yEmpty = y.Kind == ValueKind.Null;
            int result = xEmpty || yEmpty ? xEmpty.CompareTo(yEmpty) : (order == Descending ? -1 : 1) * CompareValues(x, y);
            if (result != 0) return result;
        }
        return 0;
    }

    // Ranks: 0 numbers and dates, 1 texts, 2 booleans, 3 anything else.
    int Rank(Value v, out double number)
    {
        number = 0;
        switch (v.Kind)
        {
            case ValueKind.Integer:
            case ValueKind.Double:
            case ValueKind.DateTime:
                number = CellEntry.NumberOf(v);
                return 0;
            case ValueKind.String:
                if (textAsNumber && double.TryParse(v.Text, NumberStyles.Float, CultureInfo.InvariantCulture, out number)) return 0;
                return 1;
            case ValueKind.Bool:
                number = v.Boolean ? 1 : 0;
                return 2;
            default:
                return 3;
        }
    }

    int CompareValues(Value x, Value y)
    {
        int rx = Rank(x, out double nx), ry = Rank(y, out double ny);
        if (rx != ry) return rx.CompareTo(ry);
        if (rx == 1)
            return string.Compare(x.Text, y.Text, CultureInfo.InvariantCulture,
                                  caseSensitive ? CompareOptions.None : CompareOptions.IgnoreCase);
        return nx.CompareTo(ny);
    }
}
