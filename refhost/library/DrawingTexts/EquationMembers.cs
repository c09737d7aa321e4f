// The members of EquationNode: adding, inserting, reading and removing
// children, the parent, removing a node, LaTeX and MathML; and a text box's
// equation paragraph, the root of its equation tree.
using System;

namespace Varnox.Refhost;

static class EquationMembers
{
    const string T = EquationKinds.NodeType;

    static RefObject Node(Invocation inv, int index, string parameter) =>
        inv.ObjectArg(index) ?? throw new ArgumentNullException(parameter);

    static Stored Added(RefObject parent, int equationType, int index = -1)
    {
        RefObject child = EquationTree.New(equationType);
        EquationTree.Attach(parent, child, index);
        return Behaviours.Object(child);
    }

    // A new node of the type beside this one in its parent's children (`after`: behind it).
    static Stored Sibling(Invocation inv, bool after)
    {
        RefObject self = inv.This();
        RefObject parent = EquationTree.Of(self).Parent
            ?? throw new InvalidOperationException("A node without parent has no siblings.");
        int at = EquationTree.ChildrenOf(parent).IndexOf(self);
        return Added(parent, inv.IntArg(0), after ? at + 1 : at);
    }

    public static void Register()
    {
        Behaviours.Guard(T, EquationTree.Made);
        Behaviours.Add(T, "call_000_AddChild", inv => Added(inv.This(), inv.IntArg(0)));
        Behaviours.Add(T, "call_001_AddChild", inv => Behaviours.Done(() => EquationTree.Attach(inv.This(), Node(inv, 0, "node"))));
        Behaviours.Add(T, "call_000_RemoveChild", inv => Behaviours.Done(() =>
        {
            RefObject node = Node(inv, 0, "node");
            if (!ReferenceEquals(EquationTree.Of(node).Parent, inv.This()))
                throw new ArgumentException("The node is not a child of this node.", "node");
            EquationTree.Detach(node);
        }));
        Behaviours.Add(T, "call_001_RemoveChild", inv => Behaviours.Done(() =>
        {
            EquationTree.CheckIndex(inv.This(), inv.IntArg(0));
            EquationTree.Detach(EquationTree.ChildrenOf(inv.This())[inv.IntArg(0)]);
        }));
        Behaviours.Add(T, "call_000_InsertChild", inv =>
        {
            EquationTree.CheckIndex(inv.This(), inv.IntArg(0), orEnd: true);
            return Added(inv.This(), inv.IntArg(1), inv.IntArg(0));
        });
        Behaviours.Add(T, "call_000_InsertAfter", inv => Sibling(inv, after: true));
        Behaviours.Add(T, "call_000_InsertBefore", inv => Sibling(inv, after: false));
        Behaviours.Add(T, "call_000_GetChild", inv =>
        {
            EquationTree.CheckIndex(inv.This(), inv.IntArg(0));
            return Behaviours.Object(EquationTree.ChildrenOf(inv.This())[inv.IntArg(0)]);
        });
        Behaviours.Add(T, "call_000_Remove", inv => Behaviours.Done(() => EquationTree.Detach(inv.This())));
        Behaviours.Add(T, "call_000_RemoveAllChildren", inv => Behaviours.Done(() =>
        {
            foreach (RefObject child in EquationTree.ChildrenOf(inv.This()).ToArray()) EquationTree.Detach(child);
        }));
        // (equation_type, workbook, parent): a parent given takes the node as its last child.
        Behaviours.Add(T, "call_000_CreateNode", inv =>
        {
            RefObject node = EquationTree.New(inv.IntArg(0));
            if (inv.ObjectArg(2) is RefObject parent) EquationTree.Attach(parent, node);
            return Behaviours.Object(node);
        });
        Behaviours.Add(T, "get_ParentNode", inv => Behaviours.Object(EquationTree.Of(inv.This()).Parent));
        Behaviours.Add(T, "set_ParentNode", inv => Behaviours.Done(() =>
        {
            if (inv.ObjectArg(0) is RefObject parent) EquationTree.Attach(parent, inv.This());
            else EquationTree.Detach(inv.This());
        }));
        Behaviours.Add(T, "call_000_ToLaTeX", inv => Behaviours.Str(EquationMarkup.LaTeX(inv.This())));
        Behaviours.Add(T, "call_000_ToMathML", inv => Behaviours.Str(EquationMarkup.MathML(inv.This())));

        // A drawn text box's one equation paragraph, made on first use.
        const string TextBox = DrawingLayer.Ns + "TextBox";
        Behaviours.Guard(TextBox, box => DrawingLayer.Drawn(box) is not null);
        Behaviours.Add(TextBox, "call_000_GetEquationParagraph", inv =>
        {
            if (inv.IntArg(0) != 0)
                throw new ArgumentOutOfRangeException("index", $"The text box has one equation paragraph; {inv.IntArg(0)} is out of range.");
            return Behaviours.Object(EquationParagraph(inv.This()));
        });
        Behaviours.Add(TextBox, "call_001_GetEquationParagraph", inv => Behaviours.Object(EquationParagraph(inv.This())));
    }

    static RefObject EquationParagraph(RefObject textBox)
    {
        lock (textBox.Children)
        {
            if (!textBox.Children.TryGetValue("EquationParagraph", out var root))
                textBox.Children["EquationParagraph"] = root = EquationTree.New(EquationKinds.Paragraph);
            return root;
        }
    }
}
