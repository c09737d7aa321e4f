// The shape kinds the factories make: the .NET class, the drawing type
// (MsoDrawingType) a shape of the kind reports, the first word of its
// default name and the sheet collection of its own kind, if it has one.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

sealed record ShapeKind(string Type, int DrawingType, string NamePrefix, string? Collection = null)
{
    public bool IsGroup => DrawingType == ShapeKinds.GroupDrawing;
}

static class ShapeKinds
{
    public const int GroupDrawing = 0;   // MsoDrawingType.GROUP
    const int UnknownDrawing = 29;       // MsoDrawingType.UNKNOWN

    static ShapeKind Kind(string name, int drawingType, string prefix, string? collection = null) =>
        new(DrawingLayer.Ns + name, drawingType, prefix, collection);

    public static readonly ShapeKind Group = Kind("GroupShape", GroupDrawing, "Group");
    public static readonly ShapeKind Line = Kind("LineShape", 1, "Line");
    public static readonly ShapeKind Rectangle = Kind("RectangleShape", 2, "Rectangle");
    public static readonly ShapeKind Oval = Kind("Oval", 3, "Oval");
    public static readonly ShapeKind Arc = Kind("ArcShape", 4, "Arc");
    public static readonly ShapeKind TextBox = Kind("TextBox", 6, "TextBox", "TextBoxes");
    public static readonly ShapeKind Button = Kind("Button", 7, "Button");
    public static readonly ShapeKind Picture = Kind("Picture", 8, "Picture", "Pictures");
    public static readonly ShapeKind CheckBox = Kind("CheckBox", 11, "Check Box", "CheckBoxes");
    public static readonly ShapeKind RadioButton = Kind("RadioButton", 12, "Option Button");
    public static readonly ShapeKind Label = Kind("Label", 14, "Label");
    public static readonly ShapeKind DialogBox = Kind("DialogBox", 15, "Dialog");
    public static readonly ShapeKind Spinner = Kind("Spinner", 16, "Spinner");
    public static readonly ShapeKind ScrollBar = Kind("ScrollBar", 17, "Scroll Bar");
    public static readonly ShapeKind ListBox = Kind("ListBox", 18, "List Box");
    public static readonly ShapeKind GroupBox = Kind("GroupBox", 19, "Group Box");
    public static readonly ShapeKind ComboBox = Kind("ComboBox", 20, "Drop Down");
    public static readonly ShapeKind OleObject = Kind("OleObject", 24, "Object", "OleObjects");
    // A shape of no kind of its own (auto shapes, word art, freeforms).
    public static readonly ShapeKind Plain = Kind("Shape", UnknownDrawing, "Shape");

    // The kinds `add_shape` and its chart forms make, by drawing type.
    static readonly Dictionary<int, ShapeKind> ByDrawingType = new[]
    {
        Line, Rectangle, Oval, Arc, TextBox, Button, Picture, CheckBox, RadioButton, Label, DialogBox, Spinner,
        ScrollBar, ListBox, GroupBox, ComboBox,
    }.ToDictionary(k => k.DrawingType);

    // The kind of a drawing type; a group, chart, comment ... cannot be made
    // from its drawing type alone.
    public static ShapeKind OfDrawingType(int drawingType) =>
        ByDrawingType.TryGetValue(drawingType, out var kind) ? kind
            : throw new ArgumentException($"A shape of the drawing type {drawingType} cannot be added this way.", "type");
}
