// The gradients of a fill format (a line format's too, through its base):
// applying one makes the fill a gradient fill and sets what the read-only
// gradient properties report. Type and FillType are one setting.
namespace Varnox.Refhost;

static class FillGradients
{
    const string T = DrawingFormats.Namespace + "FillFormat";

    // FillType.GRADIENT, FormatSetType.IS_GRADIENT_SET and the GradientColorType members.
    const int GradientFill = 3, GradientSet = 1, OneColor = 1, PresetColors = 2, TwoColors = 3;

    // Makes the fill a gradient of the colour type and stores the style, the
    // variant and the arguments its own read-only properties report, each
    // (property, argument index).
    static Behaviour Gradient(int colorType, int style, int variant, params (string Property, int Arg)[] reported) => inv =>
    {
        RefObject fill = inv.This();
        DrawingFormats.Put(fill, "Type", Behaviours.Enum(GradientFill));
        DrawingFormats.Put(fill, "SetType", Behaviours.Enum(GradientSet));
        DrawingFormats.Put(fill, "GradientColorType", Behaviours.Enum(colorType));
        DrawingFormats.Put(fill, "GradientStyle", inv.Args.Value(style));
        DrawingFormats.Put(fill, "GradientVariant", inv.Args.Value(variant));
        foreach (var (property, arg) in reported) DrawingFormats.Put(fill, property, inv.Args.Value(arg));
        return null;
    };

    internal static void Register()
    {
        Behaviours.Add(T, "call_000_SetTwoColorGradient", Gradient(TwoColors, 2, 3, ("GradientColor1", 0), ("GradientColor2", 1)));
        Behaviours.Add(T, "call_001_SetTwoColorGradient", Gradient(TwoColors, 4, 5, ("GradientColor1", 0), ("GradientColor2", 2)));
        Behaviours.Add(T, "call_000_SetOneColorGradient", Gradient(OneColor, 2, 3, ("GradientColor1", 0), ("GradientDegree", 1)));
        Behaviours.Add(T, "call_000_SetPresetColorGradient", Gradient(PresetColors, 1, 2, ("PresetColor", 0)));
        // FillType reads and writes the setting that Type holds.
        Behaviours.Add(T, "get_FillType", inv =>
            DrawingFormats.Read(inv.This(), "Type") ?? Behaviours.Enum(0));
        Behaviours.Add(T, "set_FillType", inv =>
        {
            DrawingFormats.Put(inv.This(), "Type", inv.Args.Value(0));
            return null;
        });
    }
}
