// Where a factory puts a new shape, read from its arguments: at a cell with
// a height and width (the offsets within the cell are not kept), or at a
// position in a chart.
using System;

namespace Varnox.Refhost;

static class ShapePlacing
{
    // (upper_left_row, top, upper_left_column, left, height, width) from `at`.
    public static Action<RefObject> AtCell6(Invocation inv, int at) =>
        AtCell(inv.IntArg(at), inv.IntArg(at + 2), inv.IntArg(at + 4), inv.IntArg(at + 5));

    // (upper_left_row, upper_left_column, height, width) from `at`.
    public static Action<RefObject> AtCell4(Invocation inv, int at) =>
        AtCell(inv.IntArg(at), inv.IntArg(at + 1), inv.IntArg(at + 2), inv.IntArg(at + 3));

    // (top, left, height, width) from `at`.
    public static Action<RefObject> InChart(Invocation inv, int at)
    {
        int top = inv.IntArg(at), left = inv.IntArg(at + 1);
        Action<RefObject> size = Sized(inv.IntArg(at + 2), inv.IntArg(at + 3));
        return shape =>
        {
            Worksheets.Put(shape, "Top", Behaviours.Integer(top));
            Worksheets.Put(shape, "Left", Behaviours.Integer(left));
            size(shape);
        };
    }

    public static Action<RefObject> AtCell(int row, int column, int height, int width)
    {
        Action<RefObject> corner = Corner(row, column);
        Action<RefObject> size = Sized(height, width);
        return shape =>
        {
            corner(shape);
            size(shape);
        };
    }

    // The upper left cell alone (the size follows from the content).
    public static Action<RefObject> Corner(int row, int column)
    {
        CellStore.CheckCell(row, column);
        return shape =>
        {
            Worksheets.Put(shape, "UpperLeftRow", Behaviours.Integer(row));
            Worksheets.Put(shape, "UpperLeftColumn", Behaviours.Integer(column));
        };
    }

    public static Action<RefObject> Sized(int height, int width)
    {
        if (height < 0 || width < 0) throw new ArgumentException("The height and width of a shape must not be negative.");
        return shape => Size(shape, height, width);
    }

    public static void Size(RefObject shape, int height, int width)
    {
        Worksheets.Put(shape, "Height", Behaviours.Integer(height));
        Worksheets.Put(shape, "Width", Behaviours.Integer(width));
    }

    // A placing, then more.
    public static Action<RefObject> Then(this Action<RefObject> first, Action<RefObject> next) => shape =>
    {
        first(shape);
        next(shape);
    };
}
