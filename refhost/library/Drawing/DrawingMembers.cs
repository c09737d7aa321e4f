// The behaviours of the drawing layer: a sheet's five shape collections,
// their own adds, finding, removing, grouping and ungrouping, a group's
// members and the images shapes render to. The behaviours serve the shapes
// and collections of a sheet; bare objects keep the generic model.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class DrawingMembers
{
    const string Ns = DrawingLayer.Ns;
    const string Shapes = DrawingLayer.ShapesType;
    const string Group = Ns + "GroupShape";

    static DrawingLayer Layer(Invocation inv) => DrawingLayer.Owning(inv.This())!;

    public static void Register()
    {
        foreach (var (property, type) in DrawingLayer.Collections)
        {
            Behaviours.Add(Worksheets.SheetType, "get_" + property,
                inv => Behaviours.Object(DrawingLayer.CollectionOf(inv.This(), property)));
            Behaviours.Guard(type, collection => DrawingLayer.Owning(collection) is not null);
        }
        Behaviours.Guard(Ns + "Shape", shape => DrawingLayer.Drawn(shape) is not null);
        Behaviours.Guard(Group, shape => DrawingLayer.Drawn(shape) is not null);

        ShapeFactories.Register();
        RegisterOwnAdds();
        Behaviours.Add(Shapes, "call_000_Get", inv => Behaviours.Object(Layer(inv).Find("Shapes", inv.TextArg(0))));
        Behaviours.Add(Ns + "TextBoxCollection", "call_000_Get",
            inv => Behaviours.Object(Layer(inv).Find("TextBoxes", inv.TextArg(0))));
        Behaviours.Add(Shapes, inv => Behaviours.Done(() => Layer(inv).Remove(Required(inv, 0, "shape"))),
                       "call_000_DeleteShape", "call_000_RemoveAShape");
        Behaviours.Add(Shapes, "call_000_Group", inv => Behaviours.Object(Layer(inv).Group(Members(inv))));
        Behaviours.Add(Shapes, "call_000_Ungroup", inv => Behaviours.Done(() => Layer(inv).Ungroup(Required(inv, 0, "group"))));

        Behaviours.Add(Group, "call_000_Ungroup", inv => Behaviours.Done(() => DrawingLayer.Drawn(inv.This())!.Layer.Ungroup(inv.This())));
        Behaviours.Add(Group, "btp_SqGetItem", inv =>
        {
            List<RefObject> members = DrawingLayer.Drawn(inv.This())!.Members;
            int index = inv.IntArg(0);
            return Behaviours.Object(index >= 0 && index < members.Count ? members[index] : null);
        });
        Behaviours.Add(Group, "call_000_GetGroupedShapes", inv => Behaviours.Object(GroupedShapes(inv.This())));
        ShapeImages.Register();
        ActiveXControls.Register();
    }

    // The adds of the kind collections: each makes a shape of its kind
    // (which joins the sheet's shapes too); its index in the collection.
    static void RegisterOwnAdds()
    {
        const string Pictures = Ns + "PictureCollection";
        // (upper_left_row, upper_left_column, lower_right_row, lower_right_column, stream or file_name)
        Behaviours.Add(Pictures, inv => OwnAdd(inv, ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
                .Then(ShapeFactories.LowerRight(inv.IntArg(2), inv.IntArg(3))).Then(PictureContent.Holding(PictureContent.Read(inv, 4)))),
            "call_000_Add", "call_001_Add");
        // (upper_left_row, upper_left_column, stream or file_name)
        Behaviours.Add(Pictures, inv => OwnAdd(inv, ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
                .Then(PictureContent.Holding(PictureContent.Read(inv, 2)))),
            "call_002_Add", "call_003_Add");
        // (upper_left_row, upper_left_column, stream or file_name, width_scale, height_scale)
        Behaviours.Add(Pictures, inv => OwnAdd(inv, ShapeKinds.Picture, ShapePlacing.Corner(inv.IntArg(0), inv.IntArg(1))
                .Then(PictureContent.Holding(PictureContent.Read(inv, 2), inv.IntArg(3), inv.IntArg(4)))),
            "call_004_Add", "call_005_Add");
        Behaviours.Add(Ns + "TextBoxCollection", "call_000_Add",
            inv => OwnAdd(inv, ShapeKinds.TextBox, ShapePlacing.AtCell4(inv, 0)));
        Behaviours.Add(Ns + "CheckBoxCollection", "call_000_Add",
            inv => OwnAdd(inv, ShapeKinds.CheckBox, ShapePlacing.AtCell4(inv, 0)));
        // (upper_left_row, upper_left_column, height, width, image_data[, linked_file])
        Behaviours.Add(Ns + "OleObjectCollection", "call_000_Add", inv => OwnAdd(inv, ShapeKinds.OleObject,
            ShapePlacing.AtCell4(inv, 0).Then(OleImage(inv))));
        Behaviours.Add(Ns + "OleObjectCollection", "call_001_Add", inv => OwnAdd(inv, ShapeKinds.OleObject,
            ShapePlacing.AtCell4(inv, 0).Then(OleImage(inv)).Then(LinkedFile(inv.TextArg(5)))));
    }

    static Stored OwnAdd(Invocation inv, ShapeKind kind, Action<RefObject> setUp) =>
        Behaviours.Integer(Layer(inv).AddToOwn(kind, setUp));

    static Action<RefObject> OleImage(Invocation inv)
    {
        Stored data = PictureContent.Bytes(PictureContent.BytesArg(inv, 4));
        return shape => Worksheets.Put(shape, "ImageData", data);
    }

    static Action<RefObject> LinkedFile(string? name) => shape =>
    {
        Worksheets.Put(shape, "SourceFullName", Behaviours.Str(name));
        Worksheets.Put(shape, "IsLink", Behaviours.Bool(name is not null));
    };

    static RefObject Required(Invocation inv, int index, string parameter) =>
        inv.ObjectArg(index) ?? throw new ArgumentNullException(parameter);

    // The shapes of a Shape[] argument (a list, a sequence or an array).
    static List<RefObject> Members(Invocation inv)
    {
        List<Stored> items = SheetBehaviours.ArrayItems(inv.Args.Value(0)) ?? throw new ArgumentNullException("groupItems");
        return items.Select(i => i.Object ?? throw new ArgumentNullException("groupItems", "A shape to group is null.")).ToList();
    }

    static RefObject GroupedShapes(RefObject group)
    {
        RefObject array = Catalog.Array_225A181B.NewObject();
        var state = (ArrayState)array.State!;
        foreach (RefObject member in DrawingLayer.Drawn(group)!.Members)
            state.Items.Add(Behaviours.Object(member));
        return array;
    }
}
