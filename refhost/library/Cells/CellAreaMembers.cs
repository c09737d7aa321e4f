// Varnox.Tabrix.CellArea: a value of four integers, the first and last row
// and column of a block of cells, equal to every area with the same four.
using System;

namespace Varnox.Refhost;

sealed class CellAreaValue : ObjectState
{
    public int StartRow, StartColumn, EndRow, EndColumn;

    public override ObjectState Clone() => (CellAreaValue)MemberwiseClone();

    public override bool StateEquals(ObjectState other) =>
        other is CellAreaValue a && a.StartRow == StartRow && a.StartColumn == StartColumn &&
        a.EndRow == EndRow && a.EndColumn == EndColumn;

    public override int StateHash() => HashCode.Combine(StartRow, StartColumn, EndRow, EndColumn);
}

static class CellAreaMembers
{
    const string T = "Varnox.Tabrix.CellArea";

    // The value of a CellArea object; a value made without the constructor
    // (a default .NET struct) gets its zero bounds on first use.
    static CellAreaValue Of(RefObject area)
    {
        lock (area)
        {
            area.State ??= new CellAreaValue();
            return area.State as CellAreaValue
                ?? throw new InvalidOperationException($"The {area.TypeName} value holds no bounds.");
        }
    }

    public static RefObject New(int startRow, int startColumn, int endRow, int endColumn) =>
        new(T, true, new CellAreaValue { StartRow = startRow, StartColumn = startColumn, EndRow = endRow, EndColumn = endColumn });

    // The bounds of a CellArea argument (a null value reads as the default area).
    public static (int StartRow, int StartColumn, int EndRow, int EndColumn) Bounds(RefObject? area)
    {
        if (area is null) return (0, 0, 0, 0);
        CellAreaValue v = Of(area);
        lock (area) return (v.StartRow, v.StartColumn, v.EndRow, v.EndColumn);
    }

    static Stored Get(Invocation inv, Func<CellAreaValue, int> field)
    {
        RefObject area = inv.This();
        CellAreaValue v = Of(area);
        lock (area) return Behaviours.Integer(field(v));
    }

    static Stored? Set(Invocation inv, Action<CellAreaValue, int> field)
    {
        RefObject area = inv.This();
        CellAreaValue v = Of(area);
        lock (area) field(v, inv.IntArg(0));
        return null;
    }

    internal static void Register()
    {
        Behaviours.Add(T, "ctor_000_CellArea", _ => Behaviours.Object(New(0, 0, 0, 0)));
        Behaviours.Add(T, "call_000_CreateCellArea", inv =>
            Behaviours.Object(New(inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3))));
        Behaviours.Add(T, "call_001_CreateCellArea", inv =>
        {
            try
            {
                var start = CellReference.Parse(inv.TextArg(0) ?? throw new ArgumentNullException("start_cell_name"));
                var end = CellReference.Parse(inv.TextArg(1) ?? throw new ArgumentNullException("end_cell_name"));
                return Behaviours.Object(New(start.Row, start.Column, end.Row, end.Column));
            }
            catch (FormatException e)
            {
                throw new ArgumentException(e.Message);
            }
        });
        Behaviours.Add(T, "get_StartRow", inv => Get(inv, v => v.StartRow));
        Behaviours.Add(T, "get_StartColumn", inv => Get(inv, v => v.StartColumn));
        Behaviours.Add(T, "get_EndRow", inv => Get(inv, v => v.EndRow));
        Behaviours.Add(T, "get_EndColumn", inv => Get(inv, v => v.EndColumn));
        Behaviours.Add(T, "set_StartRow", inv => Set(inv, (v, n) => v.StartRow = n));
        Behaviours.Add(T, "set_StartColumn", inv => Set(inv, (v, n) => v.StartColumn = n));
        Behaviours.Add(T, "set_EndRow", inv => Set(inv, (v, n) => v.EndRow = n));
        Behaviours.Add(T, "set_EndColumn", inv => Set(inv, (v, n) => v.EndColumn = n));
        // CompareTo: areas are ordered by their bounds, start row first; an
        // object that is no CellArea is refused as .NET's IComparable does.
        Behaviours.Add(T, "call_000_CompareTo", inv =>
        {
            Value other = inv.ValueArg(0);
            if (other.Kind == ValueKind.Null) return Behaviours.Integer(1);
            if (other.Object is not { TypeName: T } area) throw new ArgumentException("Object must be of type CellArea.", "obj");
            var a = Bounds(inv.This());
            var b = Bounds(area);
            return Behaviours.Integer(a.CompareTo(b) switch { < 0 => -1, > 0 => 1, _ => 0 });
        });
    }
}
