// Members of styles, fonts, borders and colours whose work is more than
// storing a value: a colour and its ARGB value are one setting seen two ways,
// as are a font's whole and fractional sizes; a border collection hands out
// one border per edge and sets them together; the style members that set
// several properties at once; and the workbook's new styles (copies of its
// default style).
using System;

namespace Varnox.Refhost;

static class StyleMembers
{
    // The edges a BorderType union names, one bit each.
    static readonly int[] Edges = [1, 2, 4, 8, 16, 32];

    // A Color record (8 bytes: ARGB, known colour, state) of an ARGB value.
    public static byte[] ColorRecord(int argb)
    {
        var record = new byte[8];
        BitConverter.TryWriteBytes(record.AsSpan(0, 4), argb);
        record[6] = 1;  // has a value
        return record;
    }

    // The ARGB value of a Color record; the empty colour has none.
    public static int? ArgbOf(byte[] record) =>
        record.Length == 8 && (record[6] & 1) != 0 ? BitConverter.ToInt32(record, 0) : null;

    static Stored ColorValue(byte[] record) => new() { Kind = StoredKind.Color, Null = false, Bytes = record };

    // A Color a behaviour returns: the bridge hands out its record as one word.
    public static Stored ColorResult(byte[] record) =>
        new() { Kind = StoredKind.Color, Null = false, Bytes = record, Integer = BitConverter.ToInt64(record) };

    // Sets a colour through either form; both read it back.
    public static void PutColor(RefObject obj, string color, string argb, byte[] record)
    {
        StyleObjects.Put(obj, color, ColorValue(record));
        StyleObjects.Put(obj, argb, Behaviours.Integer(ArgbOf(record) ?? 0));
    }

    public static void PutArgb(RefObject obj, string color, string argb, int value) =>
        PutColor(obj, color, argb, ColorRecord(value));

    // The ARGB value a colour property holds, when it holds one.
    public static int? Argb(RefObject obj, string color) =>
        StyleObjects.Value(obj, color) is { Bytes: { Length: 8 } record } ? ArgbOf(record) : null;

    static void ColorPair(string type, string color, string argb)
    {
        Behaviours.Add(type, "set_" + color, inv => Behaviours.Done(() => PutColor(inv.This(), color, argb, inv.Args.Value(0).Bytes)));
        Behaviours.Add(type, "set_" + argb, inv => Behaviours.Done(() => PutArgb(inv.This(), color, argb, inv.IntArg(0))));
    }

    public static void PutSize(RefObject font, double size)
    {
        StyleObjects.Put(font, "DoubleSize", Behaviours.Real(size));
        StyleObjects.Put(font, "Size", Behaviours.Integer((int)Math.Round(size)));
    }

    // Every edge a BorderType union names gets the line style and colour.
    static void SetEdges(RefObject style, int union, int lineStyle, byte[] color)
    {
        RefObject borders = StyleObjects.Borders(style);
        foreach (int edge in Edges)
        {
            if ((union & edge) == 0) continue;
            RefObject border = StyleObjects.Edge(borders, edge);
            StyleObjects.Put(border, "LineStyle", Behaviours.Enum(lineStyle));
            PutColor(border, "Color", "ArgbColor", color);
        }
    }

    // The colour record a TabrixColor stands for (the empty colour for none).
    static byte[] RecordOf(RefObject? color) =>
        color is not null && StyleObjects.Value(color, "Color") is { Bytes: { Length: 8 } record } ? record : new byte[8];

    internal static void Register()
    {
        const string Style = StyleObjects.StyleType, Font = StyleObjects.FontType;
        const string Borders = StyleObjects.BordersType, Border = StyleObjects.BorderType;
        StyleColors.Register();  // the colours of styles and fonts
        ColorPair(Border, "Color", "ArgbColor");
        ColorPair("Varnox.Tabrix.TabrixColor", "Color", "Argb");
        Behaviours.Add(Font, "set_Size", inv => Behaviours.Done(() => PutSize(inv.This(), inv.IntArg(0))));
        Behaviours.Add(Font, "set_DoubleSize", inv => Behaviours.Done(() => PutSize(inv.This(), inv.RealArg(0))));
        Behaviours.Add(Font, "call_000_Equals", inv => Behaviours.Bool(
            inv.ObjectArg(0) is RefObject other && Bags.Of(other).StateEquals(Bags.Of(inv.This()))));

        // A pattern never set is no pattern (BackgroundType NONE), not the enumeration's first member.
        Behaviours.Add(Style, "get_Pattern", inv => Behaviours.Enum((int)(StyleObjects.Value(inv.This(), "Pattern")?.Integer ?? 0)));
        // A line style never set is no line (CellBorderType NONE), not the enumeration's first member.
        Behaviours.Add(Border, "get_LineStyle", inv => Behaviours.Enum((int)(StyleObjects.Value(inv.This(), "LineStyle")?.Integer ?? 0)));
        Behaviours.Add(Borders, "get_DiagonalStyle", inv =>
            Behaviours.Enum((int)(StyleObjects.Value(inv.This(), "DiagonalStyle")?.Integer ?? 0)));
        Behaviours.Add(Borders, "call_000_Get", inv => Behaviours.Object(StyleObjects.Edge(inv.This(), inv.IntArg(0))));
        Behaviours.Add(Borders, "call_000_SetColor", inv => Behaviours.Done(() =>
        {
            foreach (int edge in Edges) PutColor(StyleObjects.Edge(inv.This(), edge), "Color", "ArgbColor", inv.Args.Value(0).Bytes);
        }));
        Behaviours.Add(Borders, "call_000_SetStyle", inv => Behaviours.Done(() =>
        {
            foreach (int edge in Edges) StyleObjects.Put(StyleObjects.Edge(inv.This(), edge), "LineStyle", Behaviours.Enum(inv.IntArg(0)));
        }));

        Behaviours.Add(Style, "call_000_SetBorder", inv =>
        {
            SetEdges(inv.This(), inv.IntArg(0), inv.IntArg(1), inv.Args.Value(2).Bytes);
            return Behaviours.Bool(true);
        });
        Behaviours.Add(Style, "call_001_SetBorder", inv =>
        {
            SetEdges(inv.This(), inv.IntArg(0), inv.IntArg(1), RecordOf(inv.ObjectArg(2)));
            return Behaviours.Bool(true);
        });
        Behaviours.Add(Style, "call_000_SetPatternColor", inv => Behaviours.Done(() =>
        {
            RefObject style = inv.This();
            StyleObjects.Put(style, "Pattern", Behaviours.Enum(inv.IntArg(0)));
            PutColor(style, "ForegroundColor", "ForegroundArgbColor", inv.Args.Value(1).Bytes);
            PutColor(style, "BackgroundColor", "BackgroundArgbColor", inv.Args.Value(2).Bytes);
        }));
        Behaviours.Add(Style, "call_000_Copy", inv => Behaviours.Done(() =>
            StyleObjects.CopyInto(inv.This(), inv.ObjectArg(0) ?? throw new ArgumentNullException("style"))));
        Behaviours.Add(Style, "get_HasBorders", inv => Behaviours.Bool(HasBorders(inv.This())));

        // A workbook's new style is a copy of its default style; one that
        // does not clone the default style takes its font only.
        Behaviours.Add(Worksheets.WorkbookType, "call_000_CreateStyle", inv => Behaviours.Object(WorkbookLook.NewStyle(inv.This())));
        Behaviours.Add(Worksheets.WorkbookType, "call_001_CreateStyle", inv =>
            Behaviours.Object(WorkbookLook.NewStyle(inv.This(), whole: inv.BoolArg(0))));
        Behaviours.Add("Varnox.Tabrix.TabrixFactory", "call_000_CreateStyle", _ => Behaviours.Object(StyleObjects.NewStyle()));
    }

    // Whether an edge has a line (CellBorderType NONE is 0).
    static bool HasBorders(RefObject style)
    {
        RefObject borders = StyleObjects.Borders(style);
        foreach (int edge in Edges)
            if (StyleObjects.Value(StyleObjects.Edge(borders, edge), "LineStyle") is { Integer: not 0 }) return true;
        return false;
    }
}
