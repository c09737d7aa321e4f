// Deep copies of objects of the reference object model, for what a copied
// sheet takes of its source (its comments, hyperlinks, validations, page
// setup, shapes, charts, pivot tables ...). A copy is a new object of the
// source's type with its own bag (the same values, but a copy of each
// object the source owns through its bag: OwnedValues), its own item store
// holding copies of the elements, its own children, copied the same way,
// any other state as that state copies itself (a state that links other
// objects copies them with it: ICopyingState), and its own copy of each
// side state the library keeps for the source beside it (SideStates).
// Value objects are copied as values. One ObjectCopy copies each object
// once, and once the copying is done (Finish) an object a bag value names is
// its copy where the copy holds one: so what the copied objects say of one
// another (a thread of its comment, the sheet itself) they say of the
// copies, and what they say of others (an author, the workbook) stays.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

public sealed class ObjectCopy
{
    // The state the parts of the library keep beside their objects: each
    // copies what it keeps for the source (when it keeps anything) to the copy.
    static readonly Action<RefObject, RefObject, ObjectCopy>[] SideStates =
    {
        Owned.CopySide, AreaLists.CopySide, ConditionalFormats.CopySide, Hyperlinks.CopySide,
        ProtectedRanges.CopySide, PageSetupMembers.CopySide, DrawingLayer.CopySide, ShapeText.CopySide, Bullets.CopySide,
        EquationTree.CopySide, ChartModel.CopySide, SeriesModel.CopySide, SparklineModel.CopySide, PivotModel.CopySide,
    };

    // The properties whose object belongs to the object that holds it (a
    // shape's ActiveX control and signature line, a bullet's value, a
    // slicer's cache): a copy holds a copy of it.
    static readonly string[] OwnedValues = { "ActiveXControl", "SignatureLine", "BulletValue", "SlicerCache" };

    readonly Dictionary<RefObject, RefObject> copies = new(ReferenceEqualityComparer.Instance);
    readonly Dictionary<ObjectState, ObjectState> states = new(ReferenceEqualityComparer.Instance);
    readonly List<RefObject> made = new();

    // Takes `copy` for the copy of `source` (one copied by other means).
    public void Map(RefObject source, RefObject copy) => copies[source] = copy;

    // The copy of the object, made on first request.
    public RefObject Of(RefObject source)
    {
        if (source.IsValue) return source.CopyValue();
        if (copies.TryGetValue(source, out RefObject? copy)) return copy;
        copy = new RefObject(source.TypeName, false);
        copies[source] = copy;
        made.Add(copy);
        Fill(copy, source);
        return copy;
    }

    // Takes `copy` for the copy of the state `source` (one made by a copying state).
    public void MapState(ObjectState source, ObjectState copy) => states[source] = copy;

    // The copy made of a state; null when none was made.
    public T? StateOf<T>(T source) where T : ObjectState => states.TryGetValue(source, out var copy) ? (T)copy : null;

    // What a copied object names in place of `obj`: its copy, when it has one.
    public RefObject? Ref(RefObject? obj) => obj is not null && copies.TryGetValue(obj, out RefObject? copy) ? copy : obj;

    void Fill(RefObject copy, RefObject source)
    {
        ObjectState? state = source.State;
        copy.State = state switch
        {
            null => null,
            Bag bag => bag.Clone(),
            VariantCollection items => CopyItems(items),
            ICopyingState copying => copying.CopyIn(this),
            _ => state.Clone(),
        };
        if (state is not Bag && Bags.IfAny(source) is Bag bagBeside) Bags.CopyValues(Bags.Of(copy), bagBeside);
        if (state is not VariantCollection && VariantCollection.ElementsIfAny(source) is VariantCollection itemsBeside)
            ItemStore.Of(copy).SetItems(CopyItems(itemsBeside).Items);
        CopyOwnedValues(copy);
        KeyValuePair<string, RefObject>[] children;
        lock (source.Children) children = source.Children.ToArray();
        foreach (var (key, child) in children)
        {
            RefObject copied = Of(child);
            lock (copy.Children) copy.Children[key] = copied;
        }
        foreach (var side in SideStates) side(source, copy, this);
    }

    void CopyOwnedValues(RefObject copy)
    {
        if (Bags.IfAny(copy) is not Bag bag) return;
        foreach (string property in OwnedValues)
        {
            Stored? value;
            lock (bag) value = bag.Values.GetValueOrDefault(property);
            if (value?.Object is not RefObject owned || owned.IsValue) continue;
            RefObject copied = Of(owned);
            lock (bag) bag.Values[property] = value.WithObject(copied);
        }
    }

    // The items, an element object being copied.
    VariantCollection CopyItems(VariantCollection source)
    {
        var copy = (VariantCollection)source.Clone();
        List<Value> items;
        lock (source) items = source.Items.ToList();
        copy.Items = items.Select(v => v.Kind == ValueKind.Object && v.Object is RefObject element
            ? new Value { Kind = ValueKind.Object, Object = Of(element) } : v).ToList();
        return copy;
    }

    // Points the bag values of every copy made that name a copied object at its copy.
    public void Finish()
    {
        foreach (RefObject copy in made)
        {
            if (Bags.IfAny(copy) is not Bag bag) continue;
            lock (bag)
                foreach (var (key, value) in bag.Values.ToList())
                    if (value.Object is RefObject named && !named.IsValue && copies.TryGetValue(named, out RefObject? copied))
                        bag.Values[key] = value.WithObject(copied);
        }
    }
}

// State that copies itself together with the objects it links (a pivot
// table's fields), through the ObjectCopy that copies its object.
public interface ICopyingState
{
    ObjectState CopyIn(ObjectCopy copies);
}
