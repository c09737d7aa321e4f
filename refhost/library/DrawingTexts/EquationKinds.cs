// The node classes of an equation tree by the EquationNodeType a node is
// made with: the kinds that share a class (the component nodes, the sub- and
// superscripts, the lower and upper limits) tell their type apart by the
// type they keep.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class EquationKinds
{
    public const string Ns = "Varnox.Tabrix.Drawing.Equations.";
    public const string NodeType = Ns + "EquationNode";

    // EquationNodeType members the model reads.
    public const int Text = 1, Denominator = 101, Numerator = 102, Subscript = 104, Superscript = 105, Degree = 106,
        Paragraph = 200, Fraction = 202, Delimiter = 204, Radical = 206, Sup = 207, Sub = 208, SubSup = 209;

    static readonly Dictionary<int, string> Classes = Build();

    static Dictionary<int, string> Build()
    {
        var classes = new Dictionary<int, string> { [0] = "UnknowEquationNode", [Text] = "TextRunEquationNode" };
        for (int component = 100; component <= 108; ++component) classes[component] = "EquationComponentNode";
        foreach (var (type, name) in new[]
        {
            (200, "EquationNodeParagraph"), (201, "MathematicalEquationNode"), (202, "FractionEquationNode"),
            (203, "FunctionEquationNode"), (204, "DelimiterEquationNode"), (205, "NaryEquationNode"),
            (206, "RadicalEquationNode"), (207, "SubSupEquationNode"), (208, "SubSupEquationNode"),
            (209, "SubSupEquationNode"), (210, "SubSupEquationNode"), (211, "AccentEquationNode"),
            (212, "BarEquationNode"), (213, "BorderBoxEquationNode"), (214, "BoxEquationNode"),
            (215, "GroupCharacterEquationNode"), (216, "MatrixEquationNode"), (217, "LimLowUppEquationNode"),
            (218, "LimLowUppEquationNode"), (317, "ArrayEquationNode"),
        })
            classes[type] = name;
        return classes;
    }

    // The .NET class of a node of the type.
    public static string ClassOf(int equationType) =>
        Classes.TryGetValue(equationType, out var name) ? Ns + name
            : throw new ArgumentOutOfRangeException("equationType", $"{equationType} is no equation node type.");

    // The type a node of a class reports when it was not made with one (a
    // bare object): the first type of its class.
    public static int TypeOfClass(string typeName)
    {
        foreach (var (type, name) in Classes)
            if (Ns + name == typeName) return type;
        return 0;
    }
}
