// One pool of formatting per workbook, as a file's cell formats are: each
// distinct style that its cells, rows and columns hold is kept once, as a
// record nothing changes, and they hold the record's number (0: none, for a
// cell that shows its row's, its column's or the workbook's default style).
// A style given to a cell is found among the records by what it holds
// (StyleKey), or added as a copy; a style handed out is a copy of a record.
// The file formatting of a record is worked out once, for every cell that
// holds it.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading;

namespace Varnox.Refhost;

sealed class StylePool
{
    public const int None = 0;

    sealed class Record(RefObject style)
    {
        public readonly RefObject Style = style;
        public CellFormatting? Formatting;  // once Savable is known
        public bool Checked;
    }

    readonly List<Record?> records = [null];

    StylePool(RefObject? workbook) => Workbook = workbook;

    // The workbook whose pool this is (none for the pool of a store of no
    // workbook): what its records' new styles start from.
    public readonly RefObject? Workbook;
    readonly Dictionary<StyleKey, int> ids = new();

    static readonly ConditionalWeakTable<RefObject, StylePool> Pools = new();

    public static StylePool Of(RefObject workbook) => Pools.GetValue(workbook, w => new StylePool(w));

    // The pool of a sheet's cells: its workbook's, looked for once; a store
    // of no workbook keeps a pool of its own.
    public static StylePool Of(CellStore store)
    {
        if (Volatile.Read(ref store.Pool) is StylePool pool) return pool;
        RefObject? workbook = SheetCells.SheetOf(store) is RefObject sheet ? DrawingLayer.WorkbookOf(sheet) : null;
        StylePool found = workbook is null ? new StylePool(null) : Of(workbook);
        return Interlocked.CompareExchange(ref store.Pool, found, null) ?? found;
    }

    // The number of the record that holds what the style holds, added as a
    // copy of it when there is none yet.
    public int IdOf(RefObject style)
    {
        StyleKey key = StyleKey.Of(style);
        lock (this)
            if (ids.TryGetValue(key, out int id)) return id;
        var record = new Record(StyleObjects.CopyOf(style));
        lock (this)
        {
            if (ids.TryGetValue(key, out int id)) return id;
            records.Add(record);
            return ids[key] = records.Count - 1;
        }
    }

    // The record's style, to be read and copied, never changed nor handed out; null for none.
    public RefObject? Style(int id)
    {
        if (id == None) return null;
        lock (this) return records[id]!.Style;
    }

    // The number in this pool of a record of another pool.
    public int IdOf(StylePool other, int id) =>
        ReferenceEquals(other, this) || id == None ? id : IdOf(other.Style(id)!);

    // A map of record numbers of another pool to this one's, each worked out once.
    public Func<int, int> From(StylePool other)
    {
        if (ReferenceEquals(other, this)) return id => id;
        var known = new Dictionary<int, int>();
        return id =>
        {
            if (id == None) return None;
            if (!known.TryGetValue(id, out int mine)) known[id] = mine = IdOf(other, id);
            return mine;
        };
    }

    // The formatting a file carries of the record (StyleFormatting.Savable),
    // checked once: a record no file can carry is refused naming the place
    // of the first cell found holding it.
    public CellFormatting? Savable(int id, Func<string> place)
    {
        if (id == None) return null;
        Record record;
        lock (this)
        {
            record = records[id]!;
            if (record.Checked) return record.Formatting;
        }
        CellFormatting? formatting = StyleFormatting.Savable(record.Style, place);
        lock (this) (record.Formatting, record.Checked) = (formatting, true);
        return formatting;
    }
}
