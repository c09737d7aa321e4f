// The fills, lines, effects and paths of drawing objects: what the library
// does beyond keeping the values set on the format objects (which the
// generic model does: a shape's fill, line and effects are its children).
namespace Varnox.Refhost;

static class DrawingFormats
{
    public const string Namespace = "Varnox.Tabrix.Drawing.";

    internal static void Register()
    {
        FillGradients.Register();
        ShapePaths.Register();
        OleColors.Register();
    }

    public static void Put(RefObject obj, string property, Stored value)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) bag.Values[property] = value;
    }

    public static Stored? Read(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var v) ? v : null;
    }
}
