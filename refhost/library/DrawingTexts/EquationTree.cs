// An equation tree: each node knows its type, its parent and its ordered
// children. A node is made with its type (as a RefObject of the type's node
// class, so casts follow the kind); a node belongs to at most one parent,
// and a node never becomes its own descendant, so every walk of a tree ends.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

sealed class EquationTree
{
    const int EquationTextNode = 2;  // TextNodeType.EQUATION

    static readonly ConditionalWeakTable<RefObject, EquationTree> Nodes = new();

    public readonly int Type;
    public RefObject? Parent;
    public readonly List<RefObject> Children = new();

    EquationTree(int type) => Type = type;

    // A new node of the type, in no tree.
    public static RefObject New(int equationType)
    {
        var node = new RefObject(EquationKinds.ClassOf(equationType), false);
        Nodes.AddOrUpdate(node, new EquationTree(equationType));
        Bag bag = Bags.Of(node);
        lock (bag)
        {
            bag.Values["Type"] = Behaviours.Enum(EquationTextNode);
            bag.Values["EquationType"] = Behaviours.Enum(equationType);
        }
        return node;
    }

    // A copy of a node of the model has the source's type, and copies of its
    // children and parent.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (!Nodes.TryGetValue(source, out var tree)) return;
        var copied = new EquationTree(tree.Type);
        Nodes.AddOrUpdate(copy, copied);
        copied.Parent = tree.Parent is RefObject parent ? copies.Of(parent) : null;
        copied.Children.AddRange(tree.Children.Select(copies.Of));
    }

    // Whether the node was made by the model (a bare node keeps the generic model).
    public static bool Made(RefObject node) => Nodes.TryGetValue(node, out _);

    // The tree state of a node; a node made outside the model starts as a
    // node of its class's first type, without parent or children.
    public static EquationTree Of(RefObject node) =>
        Nodes.GetValue(node, n => new EquationTree(EquationKinds.TypeOfClass(n.TypeName)));

    public static List<RefObject> ChildrenOf(RefObject node) => Of(node).Children;

    // Puts `child` among the children of `parent` at `index` (the end for
    // -1), taking it out of the tree it was in.
    public static void Attach(RefObject parent, RefObject child, int index = -1)
    {
        for (RefObject? up = parent; up is not null; up = Of(up).Parent)
            if (ReferenceEquals(up, child))
                throw new ArgumentException("A node cannot become a child of itself or of one of its descendants.", "node");
        Detach(child);
        List<RefObject> children = Of(parent).Children;
        children.Insert(index < 0 ? children.Count : index, child);
        Of(child).Parent = parent;
    }

    // Takes the node out of its parent's children; a node without parent stays as it is.
    public static void Detach(RefObject node)
    {
        EquationTree tree = Of(node);
        if (tree.Parent is not RefObject parent) return;
        Of(parent).Children.Remove(node);
        tree.Parent = null;
    }

    public static void CheckIndex(RefObject node, int index, bool orEnd = false)
    {
        int count = Of(node).Children.Count;
        if (index < 0 || index > count || (index == count && !orEnd))
            throw new ArgumentOutOfRangeException("index", $"The node has {count} children; {index} is out of range.");
    }
}
