// The property bag of an object of a described class: what each property was
// set to. A type's static properties have a bag of their own.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public sealed class Bag : ObjectState
{
    // Guarded by locking the bag.
    public readonly Dictionary<string, Stored> Values;

    public Bag() => Values = new();

    Bag(Dictionary<string, Stored> values) => Values = values;

    // What resolves the theme and palette colours of a style or font
    // (StyleColors); a copy resolves through none until it is given one.
    internal volatile object? ColorOwner;

    // A copy for a copied value object: the same values, set independently later.
    public override ObjectState Clone()
    {
        lock (this) return new Bag(new Dictionary<string, Stored>(Values));
    }

    // Value objects (copies of one struct) are equal when their properties
    // hold equal values.
    public override bool StateEquals(ObjectState other)
    {
        if (ReferenceEquals(this, other)) return true;
        if (other is not Bag bag) return false;
        lock (this)
        lock (bag)
        {
            if (Values.Count != bag.Values.Count) return false;
            foreach (var entry in Values)
                if (!bag.Values.TryGetValue(entry.Key, out var v) || !SameValue(entry.Value, v)) return false;
        }
        return true;
    }

    public override int StateHash()
    {
        lock (this) return Values.Count;
    }

    // Two stored values that hold the same (an object the same one, or an equal value object).
    internal static bool SameValue(Stored a, Stored b) =>
        a.Kind == b.Kind && a.Null == b.Null && a.Integer == b.Integer && a.Number.Equals(b.Number) && a.Text == b.Text &&
        a.Bytes.AsSpan().SequenceEqual(b.Bytes) &&
        (ReferenceEquals(a.Object, b.Object) || (a.Object is not null && b.Object is not null && a.Object.ValueEquals(b.Object)));
}

public static class Bags
{
    static readonly object InstallLock = new();
    static readonly Dictionary<string, Bag> StaticBags = new();
    // Objects whose state belongs to another part of the assembly keep their
    // bag here, for as long as they live.
    static readonly ConditionalWeakTable<RefObject, Bag> SideBags = new();

    // The bag of an object, installed as its state on first use.
    public static Bag Of(RefObject obj)
    {
        lock (InstallLock)
        {
            obj.State ??= new Bag();
            if (obj.State is Bag bag) return bag;
        }
        CellStore.Keep(obj);  // a cell's bag lives with its Cell object, which must stay the cell's
        return SideBags.GetValue(obj, _ => new Bag());
    }

    // Makes `target`'s bag hold what `source`'s holds, but for the
    // properties the target keeps as its own.
    public static void CopyInto(RefObject target, RefObject source, IReadOnlyCollection<string> own)
    {
        Bag from = Of(source);
        Bag to = Of(target);
        if (ReferenceEquals(from, to)) return;
        var values = new List<KeyValuePair<string, Stored>>();
        lock (from)
            foreach (var v in from.Values)
                if (!own.Contains(v.Key)) values.Add(v);
        lock (to)
        {
            foreach (string key in to.Values.Keys.Where(k => !own.Contains(k)).ToList()) to.Values.Remove(key);
            foreach (var v in values) to.Values[v.Key] = v.Value;
        }
    }

    // Adds the values of one bag to another.
    public static void CopyValues(Bag to, Bag from)
    {
        KeyValuePair<string, Stored>[] values;
        lock (from) values = from.Values.ToArray();
        lock (to)
            foreach (var v in values) to.Values[v.Key] = v.Value;
    }

    // The bag of an object when it has one (none is installed).
    public static Bag? IfAny(RefObject obj)
    {
        lock (InstallLock)
            if (obj.State is Bag bag) return bag;
        return SideBags.TryGetValue(obj, out Bag? side) ? side : null;
    }

    // What the object's property was set to; null when never set.
    public static Stored? Get(RefObject obj, string property)
    {
        Bag bag = Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out Stored? value) ? value : null;
    }

    // The bag of a type's static properties.
    public static Bag Static(string typeFullName)
    {
        lock (StaticBags)
        {
            if (!StaticBags.TryGetValue(typeFullName, out var bag)) StaticBags[typeFullName] = bag = new Bag();
            return bag;
        }
    }
}
