// The cell areas a validation, a set of format conditions or an error-check
// option applies to, kept with the object in the order they were added.
// Removing an area takes its cells out of every area it overlaps, leaving
// the parts around it.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public readonly record struct Area(int StartRow, int StartColumn, int EndRow, int EndColumn)
{
    public static Area Of(RefObject? cellArea)
    {
        var (sr, sc, er, ec) = CellAreaMembers.Bounds(cellArea);
        return new Area(sr, sc, er, ec);
    }

    public RefObject ToCellArea() => CellAreaMembers.New(StartRow, StartColumn, EndRow, EndColumn);

    public bool Covers(int row, int column) => row >= StartRow && row <= EndRow && column >= StartColumn && column <= EndColumn;

    public bool Overlaps(Area o) => o.StartRow <= EndRow && o.EndRow >= StartRow && o.StartColumn <= EndColumn && o.EndColumn >= StartColumn;

    // What is left of this area without `cut`: up to four areas (the rows
    // above and below it, then the columns left and right of it).
    public List<Area> Without(Area cut)
    {
        if (!Overlaps(cut)) return [this];
        var left = new List<Area>();
        int top = Math.Max(StartRow, cut.StartRow), bottom = Math.Min(EndRow, cut.EndRow);
        if (StartRow < top) left.Add(this with { EndRow = top - 1 });
        if (bottom < EndRow) left.Add(this with { StartRow = bottom + 1 });
        if (StartColumn < cut.StartColumn) left.Add(new Area(top, StartColumn, bottom, cut.StartColumn - 1));
        if (cut.EndColumn < EndColumn) left.Add(new Area(top, cut.EndColumn + 1, bottom, EndColumn));
        return left;
    }
}

static class AreaLists
{
    static readonly ConditionalWeakTable<RefObject, List<Area>> Lists = new();

    static List<Area> Of(RefObject owner) => Lists.GetValue(owner, _ => new List<Area>());

    public static int Add(RefObject owner, Area area)
    {
        List<Area> areas = Of(owner);
        lock (areas)
        {
            areas.Add(area);
            return areas.Count - 1;
        }
    }

    // A copy of an owner has the same areas, in a list of its own.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Lists.TryGetValue(source, out _)) Lists.AddOrUpdate(copy, Get(source));
    }

    public static List<Area> Get(RefObject owner)
    {
        List<Area> areas = Of(owner);
        lock (areas) return areas.ToList();
    }

    public static Area At(RefObject owner, int index)
    {
        List<Area> areas = Of(owner);
        lock (areas)
        {
            if (index < 0 || index >= areas.Count) throw new ArgumentOutOfRangeException(nameof(index), "Index was out of range.");
            return areas[index];
        }
    }

    public static void RemoveAt(RefObject owner, int index)
    {
        List<Area> areas = Of(owner);
        lock (areas)
        {
            if (index < 0 || index >= areas.Count) throw new ArgumentOutOfRangeException(nameof(index), "Index was out of range.");
            areas.RemoveAt(index);
        }
    }

    // Takes the cells of `cut` out of the owner's areas; whether any are left.
    public static bool Remove(RefObject owner, Area cut)
    {
        List<Area> areas = Of(owner);
        lock (areas)
        {
            List<Area> kept = areas.SelectMany(a => a.Without(cut)).ToList();
            areas.Clear();
            areas.AddRange(kept);
            return areas.Count > 0;
        }
    }

    public static bool Covers(RefObject owner, int row, int column) => Get(owner).Any(a => a.Covers(row, column));

    // The areas as a new CellArea[].
    public static RefObject Array(RefObject owner) => ArrayOf(Get(owner));

    public static RefObject ArrayOf(IEnumerable<Area> areas)
    {
        RefObject array = Catalog.Array_FAC80651.NewObject();
        var state = (ArrayState)array.State!;
        lock (state)
            foreach (Area area in areas)
                state.Items.Add(new Stored { Kind = StoredKind.Struct, Null = false, Object = area.ToCellArea() });
        return array;
    }

    // The areas of a CellArea[] argument (null items and a null array are none).
    public static IEnumerable<Area> OfArray(Stored argument)
    {
        if (argument.Object?.State is not ArrayState state) return [];
        lock (state) return state.Items.Where(s => s.Object is not null).Select(s => Area.Of(s.Object)).ToList();
    }
}
