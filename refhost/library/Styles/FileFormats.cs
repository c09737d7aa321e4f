// The formattings of a file being read, as records of the pool of the
// workbook they go to: each format of the file becomes one record, whatever
// the number of cells under it. A reader hands the same formatting for
// every cell of one format, so it is found by identity first.
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class FileFormats(StylePool pool, CellFormatting? defaultFont)
{
    readonly Dictionary<CellFormatting, int> ids = new(ReferenceEqualityComparer.Instance);
    CellFormatting? last;
    int lastId;

    // The record of a file's formatting (none for none); the formatting
    // shows the file's default font where it has no font of its own.
    public int IdOf(CellFormatting? format)
    {
        if (format is null) return StylePool.None;
        if (ReferenceEquals(format, last)) return lastId;
        if (!ids.TryGetValue(format, out int id)) ids[format] = id = pool.IdOf(StyleFormatting.StyleOf(format, defaultFont));
        (last, lastId) = (format, id);
        return id;
    }
}
