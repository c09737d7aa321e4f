// The drawing layer of a worksheet: its ShapeCollection (every shape of the
// sheet, a group standing for its members) and the collections of the
// picture, text box, check box and OLE object kinds, each the item store of
// its collection object. A shape joins the sheet's shapes and its kind's own
// collection; each shape knows its layer, and a group its members.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

sealed class DrawingLayer
{
    public const string Ns = "Varnox.Tabrix.Drawing.";
    public const string ShapesType = Ns + "ShapeCollection";

    // The sheet properties of the collections, and their classes.
    public static readonly (string Property, string Type)[] Collections =
    {
        ("Shapes", ShapesType),
        ("Pictures", Ns + "PictureCollection"),
        ("TextBoxes", Ns + "TextBoxCollection"),
        ("CheckBoxes", Ns + "CheckBoxCollection"),
        ("OleObjects", Ns + "OleObjectCollection"),
    };

    // The properties a copy of a shape does not take from its source.
    public static readonly string[] OwnProperties = { "Id", "Name", "Worksheet", "Group", "IsInGroup" };

    static readonly ConditionalWeakTable<RefObject, DrawingLayer> OfCollection = new();
    static readonly ConditionalWeakTable<RefObject, DrawnShape> OfShape = new();

    readonly RefObject sheet;
    readonly Dictionary<string, RefObject> collections = new();
    int lastId;

    DrawingLayer(RefObject sheet) => this.sheet = sheet;

    // The layer of a sheet, made with its collections on first use.
    public static DrawingLayer Of(RefObject sheet)
    {
        lock (sheet.Children)
        {
            if (sheet.Children.TryGetValue("Shapes", out var shapes) && OfCollection.TryGetValue(shapes, out var made))
                return made;
            var layer = new DrawingLayer(sheet);
            foreach (var (property, type) in Collections)
            {
                var collection = new RefObject(type, false);
                layer.collections[property] = collection;
                sheet.Children[property] = collection;
                OfCollection.AddOrUpdate(collection, layer);
            }
            return layer;
        }
    }

    // The collection of a sheet property ("Shapes", "Pictures" ...).
    public static RefObject CollectionOf(RefObject sheet, string property) => Of(sheet).collections[property];

    // The layer a collection object belongs to; null for a bare collection.
    public static DrawingLayer? Owning(RefObject collection) =>
        OfCollection.TryGetValue(collection, out var layer) ? layer : null;

    public static DrawnShape? Drawn(RefObject shape) => OfShape.TryGetValue(shape, out var drawn) ? drawn : null;

    public RefObject Sheet => sheet;

    // Gives `target` (whose layer, if any, is gone) a layer holding copies of
    // the shapes of `source`'s, in each collection as there, its ids going on
    // from where the source's stopped.
    public static void CopyLayer(RefObject target, RefObject source, ObjectCopy copies)
    {
        RefObject? sourceShapes;
        lock (source.Children) source.Children.TryGetValue("Shapes", out sourceShapes);
        if (sourceShapes is null || Owning(sourceShapes) is not DrawingLayer from) return;
        DrawingLayer to = Of(target);
        lock (from) to.lastId = from.lastId;
        foreach (var (property, _) in Collections) copies.Map(from.collections[property], to.collections[property]);
        foreach (var (property, _) in Collections)
        {
            List<RefObject?> shapes = ItemStore.Elements(ItemStore.Of(from.collections[property]));
            ItemStore.SetElements(ItemStore.Of(to.collections[property]), shapes.Select(s => s is null ? null : copies.Of(s)).ToList());
        }
    }

    // A copy of a shape is drawn on the layer of the copy of its source's
    // sheet, of the same kind, a group's members being copies of its members.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Drawn(source) is not DrawnShape drawn) return;
        DrawingLayer layer = Of(copies.Ref(drawn.Layer.Sheet)!);
        var copied = new DrawnShape(layer, drawn.Kind);
        OfShape.AddOrUpdate(copy, copied);
        copied.Members.AddRange(drawn.Members.Select(copies.Of));
        if (Bags.Get(copy, "ActiveXControl")?.Object is RefObject control)
            Worksheets.Put(control, "Workbook", Behaviours.Object(WorkbookOf(layer.Sheet)));
    }

    public static RefObject? WorkbookOf(RefObject sheet) =>
        Worksheets.CollectionOf(sheet) is RefObject sheets ? Worksheets.WorkbookOf(sheets) : null;

    public VariantCollection Shapes => ItemStore.Of(collections["Shapes"]);

    // Makes a shape of the kind and adds it to the sheet's shapes and to its
    // kind's collection; the shape.
    public RefObject Add(ShapeKind kind)
    {
        RefObject shape = Make(kind);
        Append(Shapes, shape);
        if (kind.Collection is string own) Append(ItemStore.Of(collections[own]), shape);
        return shape;
    }

    // Adds a shape of the kind through its kind's collection; its index there.
    public int AddToOwn(ShapeKind kind, Action<RefObject> setUp)
    {
        RefObject shape = Add(kind);
        setUp(shape);
        List<RefObject?> own = ItemStore.Elements(ItemStore.Of(collections[kind.Collection!]));
        return own.IndexOf(shape);
    }

    RefObject Make(ShapeKind kind)
    {
        var shape = new RefObject(kind.Type, false);
        int id;
        lock (this) id = ++lastId;
        OfShape.AddOrUpdate(shape, new DrawnShape(this, kind));
        Worksheets.Put(shape, "Id", Behaviours.Integer(id));
        Worksheets.Put(shape, "Name", Behaviours.Str(kind.NamePrefix + " " + id));
        Worksheets.Put(shape, "MsoDrawingType", Behaviours.Enum(kind.DrawingType));
        Worksheets.Put(shape, "Worksheet", Behaviours.Object(sheet));
        return shape;
    }

    // A group of the members, in the place of the first of them among the
    // sheet's shapes.
    public RefObject Group(IReadOnlyList<RefObject> members)
    {
        List<RefObject?> shapes = ItemStore.Elements(Shapes);
        if (members.Count < 2) throw new ArgumentException("A group needs at least two shapes.", "groupItems");
        if (members.Distinct().Count() != members.Count)
            throw new ArgumentException("A shape is given twice.", "groupItems");
        if (members.Any(m => !shapes.Contains(m)))
            throw new ArgumentException("Only shapes of this worksheet that are in no group can be grouped.", "groupItems");
        RefObject group = Make(ShapeKinds.Group);
        Drawn(group)!.Members.AddRange(members.OrderBy(m => shapes.IndexOf(m)));
        int at = members.Min(m => shapes.IndexOf(m));
        shapes.Insert(at, group);
        shapes.RemoveAll(s => s is not null && members.Contains(s));
        ItemStore.SetElements(Shapes, shapes);
        foreach (RefObject member in members) JoinGroup(member, group);
        Worksheets.Put(group, "IsGroup", Behaviours.Bool(true));
        Worksheets.Put(group, "UpperLeftRow", Behaviours.Integer(members.Min(m => Integer(m, "UpperLeftRow"))));
        Worksheets.Put(group, "UpperLeftColumn", Behaviours.Integer(members.Min(m => Integer(m, "UpperLeftColumn"))));
        return group;
    }

    // Dissolves a group of this layer: its members take its place.
    public void Ungroup(RefObject group)
    {
        List<RefObject?> shapes = ItemStore.Elements(Shapes);
        int at = shapes.IndexOf(group);
        if (at < 0 || Drawn(group) is not { Kind.IsGroup: true } drawn)
            throw new ArgumentException("The shape is not a group of this worksheet.", "group");
        shapes.RemoveAt(at);
        shapes.InsertRange(at, drawn.Members);
        ItemStore.SetElements(Shapes, shapes);
        foreach (RefObject member in drawn.Members) JoinGroup(member, null);
        drawn.Members.Clear();
    }

    // Takes a shape (a group with its members) out of the sheet's shapes and
    // its kind's collection.
    public void Remove(RefObject shape)
    {
        if (Drawn(shape) is not DrawnShape drawn || drawn.Layer != this || !ItemStore.Elements(Shapes).Contains(shape))
            throw new ArgumentException("The shape is not one of this worksheet.", "shape");
        RemoveFromStores(shape);
    }

    void RemoveFromStores(RefObject shape)
    {
        foreach (var (property, _) in Collections)
        {
            VariantCollection store = ItemStore.Of(collections[property]);
            List<RefObject?> items = ItemStore.Elements(store);
            if (items.Remove(shape)) ItemStore.SetElements(store, items);
        }
        if (Drawn(shape) is { } drawn)
            foreach (RefObject member in drawn.Members) RemoveFromStores(member);
    }

    // The shape of a collection ("Shapes", "TextBoxes" ...) whose name is
    // `name`, regardless of case; null for none.
    public RefObject? Find(string property, string? name) =>
        name is null ? null : ItemStore.Elements(ItemStore.Of(collections[property])).FirstOrDefault(s => s is not null &&
            string.Equals(Text(s, "Name"), name, StringComparison.OrdinalIgnoreCase));

    static void JoinGroup(RefObject member, RefObject? group)
    {
        Worksheets.Put(member, "IsInGroup", Behaviours.Bool(group is not null));
        Worksheets.Put(member, "Group", Behaviours.Object(group));
    }

    static void Append(VariantCollection store, RefObject shape)
    {
        store.Items.Add(ItemStore.Item(shape));
        store.Touch();
    }

    public static long Integer(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var v) ? v.Integer : 0;
    }

    public static string? Text(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var v) && !v.Null ? v.Text : null;
    }
}

// What the layer knows of one of its shapes: its kind, and a group's members.
sealed class DrawnShape
{
    public DrawnShape(DrawingLayer layer, ShapeKind kind)
    {
        Layer = layer;
        Kind = kind;
    }

    public readonly DrawingLayer Layer;
    public readonly ShapeKind Kind;
    public readonly List<RefObject> Members = new();
}
