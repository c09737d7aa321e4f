// The rows of a sheet's store by index, in pages of 1024 rows: finding a
// row costs two array reads whatever its index, and a sheet pays for the
// pages its rows lie in (8 KB each), not for the rows up to its last one.
// The store's lock guards them.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class CellRows
{
    const int PageBits = 10, PageSize = 1 << PageBits;

    CellRow?[]?[] pages = Array.Empty<CellRow?[]?>();

    public int Cells;  // the cells of every row

    public CellRow? At(int row)
    {
        int page = row >> PageBits;
        return (uint)page < (uint)pages.Length ? pages[page]?[row & (PageSize - 1)] : null;
    }

    public CellRow MakeAt(int row)
    {
        return Page(row)[row & (PageSize - 1)] ??= new CellRow();
    }

    CellRow?[] Page(int row)
    {
        int page = row >> PageBits;
        if (page >= pages.Length) Array.Resize(ref pages, Math.Max(page + 1, Math.Min(pages.Length * 2, CellReference.MaxRows >> PageBits)));
        return pages[page] ??= new CellRow?[PageSize];
    }

    // Puts a row (or none) at the index; the cell count follows.
    public void Set(int row, CellRow? cells)
    {
        if (At(row) is CellRow old) Cells -= old.Count;
        if (cells is null)
        {
            int page = row >> PageBits;
            if ((uint)page < (uint)pages.Length && pages[page] is CellRow?[] rows) rows[row & (PageSize - 1)] = null;
            return;
        }
        Page(row)[row & (PageSize - 1)] = cells;
        Cells += cells.Count;
    }

    // The rows from `first` to `last` that hold cells, in order.
    public IEnumerable<(int Index, CellRow Cells)> InOrder(int first = 0, int last = int.MaxValue)
    {
        first = Math.Max(first, 0);
        for (int page = first >> PageBits; page < pages.Length && page <= last >> PageBits; ++page)
        {
            if (pages[page] is not CellRow?[] rows) continue;
            int from = Math.Max(first - (page << PageBits), 0);
            int to = (int)Math.Min((long)last - (page << PageBits), PageSize - 1);
            for (int i = from; i <= to; ++i)
                if (rows[i] is CellRow r && r.Count > 0) yield return ((page << PageBits) + i, r);
        }
    }

    // The same, last row first.
    public IEnumerable<(int Index, CellRow Cells)> InReverse(int first = 0, int last = int.MaxValue)
    {
        first = Math.Max(first, 0);
        for (int page = Math.Min(pages.Length - 1, last >> PageBits); page >= 0 && page >= first >> PageBits; --page)
        {
            if (pages[page] is not CellRow?[] rows) continue;
            int from = Math.Max(first - (page << PageBits), 0);
            int to = (int)Math.Min((long)last - (page << PageBits), PageSize - 1);
            for (int i = to; i >= from; --i)
                if (rows[i] is CellRow r && r.Count > 0) yield return ((page << PageBits) + i, r);
        }
    }

    public void Clear()
    {
        pages = Array.Empty<CellRow?[]?>();
        Cells = 0;
    }
}
