// ShapePath: each drawing step is recorded as a ShapeSegmentPath of its
// PathSegementList, in call order, with its kind and its points (the
// coordinates rounded to whole numbers): a move and a line one point each,
// a cubic Bézier curve its two control points and its end, an arc its radii
// and its start and sweep angles as two points, a close none.
using System;

namespace Varnox.Refhost;

static class ShapePaths
{
    const string T = DrawingFormats.Namespace + "ShapePath";
    const string SegmentType = DrawingFormats.Namespace + "ShapeSegmentPath";
    const string SegmentsType = DrawingFormats.Namespace + "ShapeSegmentPathCollection";
    const string PointType = DrawingFormats.Namespace + "ShapePathPoint";
    const string PointsType = DrawingFormats.Namespace + "ShapePathPointCollection";

    // ShapePathType members.
    const int LineTo = 0, CubicBezierCurveTo = 1, MoveTo = 2, Close = 3, ArcTo = 6;

    // The object's collection child under `property`, made on first use (the
    // one its getter hands out).
    static RefObject Child(RefObject obj, string property, string type)
    {
        lock (obj.Children)
        {
            if (!obj.Children.TryGetValue(property, out var child)) obj.Children[property] = child = new RefObject(type, false);
            return child;
        }
    }

    static int Coordinate(Invocation inv, int index)
    {
        double value = Math.Round(inv.RealArg(index), MidpointRounding.AwayFromZero);
        if (!(value >= int.MinValue && value <= int.MaxValue))  // NaN and the infinities too
            throw new ArgumentOutOfRangeException("coordinate", "The coordinate is not a finite number within the range of a path point.");
        return (int)value;
    }

    static RefObject Point(int x, int y)
    {
        var point = new RefObject(PointType, false);
        DrawingFormats.Put(point, "X", Behaviours.Integer(x));
        DrawingFormats.Put(point, "Y", Behaviours.Integer(y));
        return point;
    }

    // Appends a segment of the kind whose points are the arguments taken in pairs.
    static Stored? Record(Invocation inv, int kind)
    {
        var coordinates = new int[inv.Args.Count];
        for (int i = 0; i < coordinates.Length; ++i) coordinates[i] = Coordinate(inv, i);
        var segment = new RefObject(SegmentType, false);
        DrawingFormats.Put(segment, "Type", Behaviours.Enum(kind));
        VariantCollection points = ItemStore.Of(Child(segment, "Points", PointsType));
        for (int i = 0; i + 1 < coordinates.Length; i += 2) points.Items.Add(ItemStore.Item(Point(coordinates[i], coordinates[i + 1])));
        VariantCollection segments = ItemStore.Of(Child(inv.This(), "PathSegementList", SegmentsType));
        segments.Items.Add(ItemStore.Item(segment));
        segments.Touch();
        return null;
    }

    internal static void Register()
    {
        Behaviours.Add(T, "call_000_MoveTo", inv => Record(inv, MoveTo));
        Behaviours.Add(T, "call_000_LineTo", inv => Record(inv, LineTo));
        Behaviours.Add(T, "call_000_CubicBezierTo", inv => Record(inv, CubicBezierCurveTo));
        Behaviours.Add(T, "call_000_ArcTo", inv => Record(inv, ArcTo));
        Behaviours.Add(T, "call_000_Close", inv => Record(inv, Close));
    }
}
