// The factories of a sheet's ShapeCollection: each makes a shape of its
// kind where its arguments place it, adds it to the sheet's shapes and to
// its kind's collection, and returns it. Arguments are read (and checked)
// before anything is added.
using System;

namespace Varnox.Refhost;

static class ShapeFactories
{
    const string T = DrawingLayer.ShapesType;

    static DrawingLayer Layer(Invocation inv) => DrawingLayer.Owning(inv.This())!;

    // A factory making a shape of the kind, set up by what the arguments say.
    static void Factory(string member, Func<Invocation, (ShapeKind Kind, Action<RefObject> SetUp)> read) =>
        Behaviours.Add(T, member, inv =>
        {
            var (kind, setUp) = read(inv);
            RefObject shape = Layer(inv).Add(kind);
            setUp(shape);
            return Behaviours.Object(shape);
        });

    static Action<RefObject> Put(string property, Stored value) => shape => Worksheets.Put(shape, property, value);

    static Action<RefObject> Text(Invocation inv, int index) => Put("Text", Behaviours.Str(inv.TextArg(index)))
        .Then(Put("IsWordArt", Behaviours.Bool(true)));

    public static void Register()
    {
        foreach (var (member, kind) in new[]
        {
            ("call_000_AddCheckBox", ShapeKinds.CheckBox), ("call_000_AddTextBox", ShapeKinds.TextBox),
            ("call_000_AddSpinner", ShapeKinds.Spinner), ("call_000_AddScrollBar", ShapeKinds.ScrollBar),
            ("call_000_AddRadioButton", ShapeKinds.RadioButton), ("call_000_AddListBox", ShapeKinds.ListBox),
            ("call_000_AddComboBox", ShapeKinds.ComboBox), ("call_000_AddGroupBox", ShapeKinds.GroupBox),
            ("call_000_AddButton", ShapeKinds.Button), ("call_000_AddLabel", ShapeKinds.Label),
            ("call_000_AddRectangle", ShapeKinds.Rectangle), ("call_000_AddOval", ShapeKinds.Oval),
            ("call_000_AddLine", ShapeKinds.Line), ("call_000_AddArc", ShapeKinds.Arc),
            ("call_000_AddFreeform", ShapeKinds.Plain),
        })
            Factory(member, inv => (kind, ShapePlacing.AtCell6(inv, 0)));
        Factory("call_000_AddEquation", inv =>
            (ShapeKinds.TextBox, ShapePlacing.AtCell6(inv, 0).Then(Put("IsEquation", Behaviours.Bool(true)))));
        Factory("call_000_AddLabelInChart", inv => (ShapeKinds.Label, ShapePlacing.InChart(inv, 0)));
        Factory("call_000_AddTextBoxInChart", inv => (ShapeKinds.TextBox, ShapePlacing.InChart(inv, 0)));
        Factory("call_000_AddTextEffectInChart", inv => (ShapeKinds.Plain, ShapePlacing.InChart(inv, 6).Then(Text(inv, 1))));
        Factory("call_000_AddTextEffect", inv => (ShapeKinds.Plain, ShapePlacing.AtCell6(inv, 6).Then(Text(inv, 1))));
        Factory("call_000_AddWordArt", inv => (ShapeKinds.Plain, ShapePlacing.AtCell6(inv, 2).Then(Text(inv, 1))));
        Factory("call_000_AddShape", inv => (ShapeKinds.OfDrawingType(inv.IntArg(0)), ShapePlacing.AtCell6(inv, 1)));
        Factory("call_000_AddAutoShape", inv =>
            (ShapeKinds.Plain, ShapePlacing.AtCell6(inv, 1).Then(Put("AutoShapeType", Behaviours.Enum(inv.IntArg(0))))));
        Factory("call_000_AddAutoShapeInChart", inv =>
            (ShapeKinds.Plain, ShapePlacing.InChart(inv, 1).Then(Put("AutoShapeType", Behaviours.Enum(inv.IntArg(0))))));
        Factory("call_000_AddFreeFloatingShape", inv => FreeFloating(inv));
        Factory("call_000_AddShapeInChart", inv => InChartBetween(inv, 6));
        Factory("call_001_AddShapeInChart", inv => InChartBetween(inv, -1));
        Factory("call_000_AddShapeInChartByScale", inv => InChartByScale(inv, -1));
        Factory("call_001_AddShapeInChartByScale", inv => InChartByScale(inv, 6));

        Factory("call_000_AddPicture", inv => (ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
            .Then(LowerRight(inv.IntArg(2), inv.IntArg(3))).Then(PictureContent.Holding(PictureContent.Read(inv, 4)))));
        Factory("call_001_AddPicture", inv => (ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
            .Then(PictureContent.Holding(PictureContent.Read(inv, 2), inv.IntArg(3), inv.IntArg(4)))));
        Factory("call_000_AddPictureInChart", inv => (ShapeKinds.Picture, InChartAt(inv.IntArg(0), inv.IntArg(1))
            .Then(PictureContent.Holding(PictureContent.Read(inv, 2), inv.IntArg(3), inv.IntArg(4)))));
        Factory("call_000_AddSvg", inv => (ShapeKinds.Picture, ShapePlacing.AtCell6(inv, 0)
            .Then(PictureContent.Holding(PictureContent.BytesArg(inv, 6), sized: true))));
        Factory("call_000_AddIcons", inv => (ShapeKinds.Picture, ShapePlacing.AtCell6(inv, 0)
            .Then(PictureContent.Holding(PictureContent.BytesArg(inv, 6), sized: true))));
        Factory("call_000_AddLinkedPicture", inv => (ShapeKinds.Picture, ShapePlacing.AtCell4(inv, 0)
            .Then(Put("SourceFullName", Behaviours.Str(inv.TextArg(4)))).Then(Put("IsLink", Behaviours.Bool(true)))));
        Factory("call_000_AddSignatureLine", inv => (ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
            .Then(Put("SignatureLine", Behaviours.Object(inv.ObjectArg(2) ?? throw new ArgumentNullException("signatureLine"))))));
        Factory("call_000_AddOleObject", inv => (ShapeKinds.OleObject, ShapePlacing.AtCell6(inv, 0)
            .Then(Put("ImageData", PictureContent.Bytes(PictureContent.BytesArg(inv, 6))))));
        Factory("call_000_AddOleObjectWithLinkedImage", inv => (ShapeKinds.OleObject, ShapePlacing.AtCell4(inv, 0)
            .Then(Put("ImageSourceFullName", Behaviours.Str(inv.TextArg(4))))));
        Behaviours.Add(T, "call_000_AddCopy", AddCopy);
    }

    public static Action<RefObject> LowerRight(int row, int column)
    {
        CellStore.CheckCell(row, column);
        return Put("LowerRightRow", Behaviours.Integer(row)).Then(Put("LowerRightColumn", Behaviours.Integer(column)));
    }

    static Action<RefObject> InChartAt(int top, int left) =>
        Put("Top", Behaviours.Integer(top)).Then(Put("Left", Behaviours.Integer(left)));

    // (type, top, left, height, width, image_data, is_original_size): a free
    // floating shape; a picture holds the image data.
    static (ShapeKind, Action<RefObject>) FreeFloating(Invocation inv)
    {
        ShapeKind kind = ShapeKinds.OfDrawingType(inv.IntArg(0));
        Action<RefObject> setUp = ShapePlacing.InChart(inv, 1).Then(Put("Placement", Behaviours.Enum(0)));
        if (kind == ShapeKinds.Picture) setUp = setUp.Then(PictureContent.Holding(PictureContent.BytesArg(inv, 5), sized: !inv.BoolArg(6)));
        return (kind, setUp);
    }

    // (type, placement, left, top, right, bottom[, image_data]) in a chart.
    static (ShapeKind, Action<RefObject>) InChartBetween(Invocation inv, int imageData)
    {
        var (kind, setUp) = InChartByScale(inv, imageData);
        return (kind, setUp.Then(InChartAt(inv.IntArg(3), inv.IntArg(2)))
            .Then(Put("Right", Behaviours.Integer(inv.IntArg(4)))).Then(Put("Bottom", Behaviours.Integer(inv.IntArg(5)))));
    }

    // (type, placement, four positions[, image_data]): the positions by scale are not kept.
    static (ShapeKind, Action<RefObject>) InChartByScale(Invocation inv, int imageData)
    {
        ShapeKind kind = ShapeKinds.OfDrawingType(inv.IntArg(0));
        Action<RefObject> setUp = Put("Placement", Behaviours.Enum(inv.IntArg(1)));
        if (imageData >= 0 && kind == ShapeKinds.Picture)
            setUp = setUp.Then(PictureContent.Holding(PictureContent.BytesArg(inv, imageData), sized: true));
        return (kind, setUp);
    }

    // (source_shape, top_row, top, left_column, left): a shape of the
    // source's kind with its settings, at the cell given.
    static Stored? AddCopy(Invocation inv)
    {
        RefObject source = inv.ObjectArg(0) ?? throw new ArgumentNullException("sourceShape");
        if (DrawingLayer.Drawn(source) is not DrawnShape drawn)
            throw new ArgumentException("The shape is not one of a worksheet.", "sourceShape");
        if (drawn.Kind.IsGroup) throw new NotSupportedException("Copying a group is not supported.");
        Action<RefObject> corner = ShapePlacing.Corner(inv.IntArg(1), inv.IntArg(3));
        RefObject copy = Layer(inv).Add(drawn.Kind);
        Bags.CopyInto(copy, source, DrawingLayer.OwnProperties);
        corner(copy);
        return Behaviours.Object(copy);
    }
}
