// The ActiveX controls of a sheet's shapes: `AddActiveXControl` makes a
// shape holding a control object of the class its ControlType names, with
// the size given; the control keeps what is set on it until the shape's
// control is removed.
using System;

namespace Varnox.Refhost;

static class ActiveXControls
{
    const string Ns = "Varnox.Tabrix.Drawing.ActiveXControls.";

    // The control classes by ControlType value; a bar code or unknown
    // control (11, 12) only arrives from a file.
    static readonly string[] Classes =
    {
        "CommandButtonActiveXControl", "ComboBoxActiveXControl", "CheckBoxActiveXControl", "ListBoxActiveXControl",
        "TextBoxActiveXControl", "SpinButtonActiveXControl", "RadioButtonActiveXControl", "LabelActiveXControl",
        "ImageActiveXControl", "ToggleButtonActiveXControl", "ScrollBarActiveXControl",
    };

    static RefObject NewControl(int type, int width, int height, RefObject? workbook)
    {
        if (type < 0 || type >= Classes.Length)
            throw new ArgumentException($"A control of the type {type} cannot be added.", "type");
        var control = new RefObject(Ns + Classes[type], false);
        Worksheets.Put(control, "Type", Behaviours.Enum(type));
        Worksheets.Put(control, "Width", Behaviours.Real(width));
        Worksheets.Put(control, "Height", Behaviours.Real(height));
        Worksheets.Put(control, "IsEnabled", Behaviours.Bool(true));
        Worksheets.Put(control, "IsVisible", Behaviours.Bool(true));
        Worksheets.Put(control, "Workbook", Behaviours.Object(workbook));
        return control;
    }

    public static void Register()
    {
        // (type, top_row, top, left_column, left, width, height)
        Behaviours.Add(DrawingLayer.ShapesType, "call_000_AddActiveXControl", inv =>
        {
            DrawingLayer layer = DrawingLayer.Owning(inv.This())!;
            int width = inv.IntArg(5), height = inv.IntArg(6);
            Action<RefObject> place = ShapePlacing.AtCell(inv.IntArg(1), inv.IntArg(3), height, width);
            RefObject control = NewControl(inv.IntArg(0), width, height, DrawingLayer.WorkbookOf(layer.Sheet));
            RefObject shape = layer.Add(ShapeKinds.Plain);
            place(shape);
            Worksheets.Put(shape, "ActiveXControl", Behaviours.Object(control));
            return Behaviours.Object(shape);
        });
        // A shape without a control (any other shape, or one whose control was removed) has none.
        Behaviours.Add(DrawingLayer.Ns + "Shape", "get_ActiveXControl",
            inv => Behaviours.Object(Bags.Get(inv.This(), "ActiveXControl")?.Object));
        Behaviours.Add(DrawingLayer.Ns + "Shape", "call_000_RemoveActiveXControl", inv =>
        {
            Worksheets.Put(inv.This(), "ActiveXControl", Behaviours.Object(null));
            return null;
        });
    }
}
