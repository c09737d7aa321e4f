// What a style holds, as one value that compares and hashes: every property
// set on the style and on its children (its font, its borders and their
// edges ...), each under its path ("Pattern", "Font.IsBold",
// "Borders.Edge1.LineStyle"), in path order. A child that holds nothing
// counts as no child, so a style whose font was only looked at equals one
// whose font was never made. Two styles with equal keys show alike in every
// answer a style gives.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

readonly struct StyleKey : IEquatable<StyleKey>
{
    readonly List<(string Path, Stored Value)> parts;
    readonly int hash;

    StyleKey(List<(string, Stored)> parts, int hash) => (this.parts, this.hash) = (parts, hash);

    public static StyleKey Of(RefObject style)
    {
        var parts = new List<(string, Stored)>(16);
        Collect(style, "", parts);
        parts.Sort(static (a, b) => string.CompareOrdinal(a.Item1, b.Item1));
        var hash = new HashCode();
        foreach (var (path, value) in parts)
        {
            hash.Add(path);
            hash.Add(HashOf(value));
        }
        return new StyleKey(parts, hash.ToHashCode());
    }

    static void Collect(RefObject obj, string prefix, List<(string, Stored)> parts)
    {
        if (Bags.IfAny(obj) is Bag bag)
            lock (bag)
                foreach (var (name, value) in bag.Values) parts.Add((prefix + name, value));
        KeyValuePair<string, RefObject>[] children;
        lock (obj.Children)
        {
            if (obj.Children.Count == 0) return;
            children = new KeyValuePair<string, RefObject>[obj.Children.Count];
            ((ICollection<KeyValuePair<string, RefObject>>)obj.Children).CopyTo(children, 0);
        }
        foreach (var (name, child) in children) Collect(child, prefix + name + ".", parts);
    }

    // The hash of what a stored value holds, consistent with Bag.SameValue.
    static int HashOf(Stored v)
    {
        var hash = new HashCode();
        hash.Add(v.Kind);
        hash.Add(v.Null);
        hash.Add(v.Integer);
        hash.Add(v.Number);
        hash.Add(v.Text);
        hash.AddBytes(v.Bytes);
        if (v.Object is RefObject obj) hash.Add(obj.IsValue ? obj.TypeName.GetHashCode() : obj.Hash());
        return hash.ToHashCode();
    }

    public bool Equals(StyleKey other)
    {
        if (hash != other.hash || parts.Count != other.parts.Count) return false;
        for (int i = 0; i < parts.Count; ++i)
            if (!string.Equals(parts[i].Path, other.parts[i].Path, StringComparison.Ordinal) ||
                !Bag.SameValue(parts[i].Value, other.parts[i].Value))
                return false;
        return true;
    }

    public override bool Equals(object? obj) => obj is StyleKey key && Equals(key);

    public override int GetHashCode() => hash;
}
