// Style objects as values: a style is its property bag and its child objects
// (the font, the border collection and its edges), so copying one copies the
// bag and, child by child, the children's bags. A cell keeps a private copy;
// what it hands out is a copy again, so changing a style someone read changes
// no cell until it is set back.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class StyleObjects
{
    public const string StyleType = "Varnox.Tabrix.Style";
    public const string FontType = "Varnox.Tabrix.Font";
    public const string BordersType = "Varnox.Tabrix.BorderCollection";
    public const string BorderType = "Varnox.Tabrix.Border";

    // The standard font: a new workbook's default font, and the font of a
    // style made outside any workbook. A workbook's styles start from its
    // default style (WorkbookLook.NewStyle).
    public const string DefaultFontName = "Calibri";
    public const int DefaultFontSize = 11;

    // A style that sets nothing but its font's name and size.
    public static RefObject NewStyle(string name = DefaultFontName, double size = DefaultFontSize)
    {
        var style = new RefObject(StyleType, false);
        RefObject font = Font(style);
        Put(font, "Name", Behaviours.Str(name));
        StyleMembers.PutSize(font, size);
        return style;
    }

    // A new object of the source's type holding copies of its values and children.
    public static RefObject CopyOf(RefObject source)
    {
        if (source.State is not (Bag or null))
        {
            var into = new RefObject(source.TypeName, false);
            CopyInto(into, source);
            return into;
        }
        // A new object has nothing to clear: its bag and children are made as copies.
        var copy = new RefObject(source, source.State is Bag bag ? (Bag)bag.Clone() : new Bag());
        KeyValuePair<string, RefObject>[] children;
        lock (source.Children)
        {
            if (source.Children.Count == 0) return copy;
            children = source.Children.ToArray();
        }
        foreach (var (key, child) in children) copy.Children[key] = CopyOf(child);
        return copy;
    }

    // Makes `target` hold what `source` holds: its values, and its children
    // copied into the target's own (children the source lacks are emptied,
    // so that wrappers of the target's children see the change).
    public static void CopyInto(RefObject target, RefObject source)
    {
        if (ReferenceEquals(target, source)) return;
        KeyValuePair<string, Stored>[] values = Values(source);
        Bag to = Bags.Of(target);
        lock (to)
        {
            to.Values.Clear();
            foreach (var v in values) to.Values[v.Key] = v.Value;
        }
        Dictionary<string, RefObject> sourceChildren;
        lock (source.Children) sourceChildren = new(source.Children);
        foreach (string key in ChildKeys(target).Union(sourceChildren.Keys).ToList())
        {
            if (sourceChildren.TryGetValue(key, out RefObject? from)) CopyInto(Child(target, key, from.TypeName), from);
            else Clear(Child(target, key, ""));
        }
    }

    static void Clear(RefObject obj)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) bag.Values.Clear();
        foreach (string key in ChildKeys(obj)) Clear(Child(obj, key, ""));
    }

    static KeyValuePair<string, Stored>[] Values(RefObject obj)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.ToArray();
    }

    static List<string> ChildKeys(RefObject obj)
    {
        lock (obj.Children) return obj.Children.Keys.ToList();
    }

    // The object's child under the key, made (of the type) when it has none:
    // the same one its property or member hands out.
    public static RefObject Child(RefObject obj, string key, string type)
    {
        lock (obj.Children)
        {
            if (!obj.Children.TryGetValue(key, out RefObject? child))
                obj.Children[key] = child = new RefObject(type, false);
            return child;
        }
    }

    public static RefObject Font(RefObject style) => Child(style, "Font", FontType);

    public static RefObject Borders(RefObject style) => Child(style, "Borders", BordersType);

    // The border of one edge (a BorderType value) of a border collection.
    public static RefObject Edge(RefObject borders, int edge) => Child(borders, "Edge" + edge, BorderType);

    public static Stored? Value(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out Stored? v) ? v : null;
    }

    public static void Put(RefObject obj, string property, Stored? value)
    {
        Bag bag = Bags.Of(obj);
        lock (bag)
        {
            if (value is null) bag.Values.Remove(property);
            else bag.Values[property] = value;
        }
    }

    // The parts of a style that each StyleFlag property selects: a property
    // of the style ("Pattern"), of a child ("Font.IsBold"), or a whole child
    // ("Font"). Applying a style with a flag copies only the selected parts.
    // A colour's theme or palette reference is kept in its Color (StyleColors).
    static readonly (string Flag, string[] Parts)[] FlagParts =
    {
        ("Borders", new[] { "Borders" }),
        ("LeftBorder", new[] { "Borders.Edge1" }),
        ("RightBorder", new[] { "Borders.Edge2" }),
        ("TopBorder", new[] { "Borders.Edge4" }),
        ("BottomBorder", new[] { "Borders.Edge8" }),
        ("DiagonalDownBorder", new[] { "Borders.Edge16" }),
        ("DiagonalUpBorder", new[] { "Borders.Edge32" }),
        ("Font", new[] { "Font" }),
        ("FontSize", new[] { "Font.Size", "Font.DoubleSize" }),
        ("FontName", new[] { "Font.Name" }),
        ("FontColor", new[] { "Font.Color", "Font.ArgbColor" }),
        ("FontBold", new[] { "Font.IsBold" }),
        ("FontItalic", new[] { "Font.IsItalic" }),
        ("FontUnderline", new[] { "Font.Underline" }),
        ("FontStrike", new[] { "Font.IsStrikeout", "Font.StrikeType" }),
        ("FontScript", new[] { "Font.IsSuperscript", "Font.IsSubscript", "Font.ScriptOffset" }),
        ("NumberFormat", new[] { "Number", "Custom", "CultureCustom" }),
        ("HorizontalAlignment", new[] { "HorizontalAlignment" }),
        ("VerticalAlignment", new[] { "VerticalAlignment" }),
        ("Indent", new[] { "IndentLevel" }),
        ("Rotation", new[] { "RotationAngle" }),
        ("WrapText", new[] { "IsTextWrapped" }),
        ("ShrinkToFit", new[] { "ShrinkToFit" }),
        ("TextDirection", new[] { "TextDirection" }),
        ("CellShading", new[] { "Pattern", "ForegroundColor", "ForegroundArgbColor",
                                 "BackgroundColor", "BackgroundArgbColor", "IsGradient" }),
        ("Locked", new[] { "IsLocked" }),
        ("HideFormula", new[] { "IsFormulaHidden" }),
        ("QuotePrefix", new[] { "QuotePrefix" }),
    };

    // "Alignments" selects every alignment part.
    static readonly string[] AlignmentFlags = ["HorizontalAlignment", "VerticalAlignment", "Indent", "Rotation",
                                               "WrapText", "ShrinkToFit", "TextDirection"];

    static bool IsSet(RefObject flag, string property) => Value(flag, property) is { Integer: not 0 };

    // Copies into `target` the parts of `source` the flag selects (all of
    // them for a flag whose All is set).
    public static void Apply(RefObject target, RefObject source, RefObject flag)
    {
        if (IsSet(flag, "All"))
        {
            CopyInto(target, source);
            return;
        }
        bool alignments = IsSet(flag, "Alignments");
        foreach (var (name, parts) in FlagParts)
        {
            if (!IsSet(flag, name) && !(alignments && AlignmentFlags.Contains(name))) continue;
            foreach (string part in parts) CopyPart(target, source, part);
        }
    }

    public static void CopyPart(RefObject target, RefObject source, string path)
    {
        string[] steps = path.Split('.');
        RefObject to = target, from = source;
        for (int i = 0; i < steps.Length; ++i)
        {
            string step = steps[i];
            bool last = i == steps.Length - 1;
            bool child = step is "Font" or "Borders" || step.StartsWith("Edge", StringComparison.Ordinal);
            if (!child)
            {
                Put(to, step, Value(from, step));
                return;
            }
            string type = step == "Font" ? FontType : step == "Borders" ? BordersType : BorderType;
            (to, from) = (Child(to, step, type), Child(from, step, type));
            if (last) CopyInto(to, from);
        }
    }
}
