// LaTeX and MathML of an equation node, written from its tree: a text run
// is its text; a fraction, radical, script or delimiter writes the parts
// its children stand for (a part by its component type, else by position);
// every other node (a component, a paragraph's content ...) writes its
// children in order.
using System.Collections.Generic;
using System.Linq;
using System.Security;
using System.Text;

namespace Varnox.Refhost;

static class EquationMarkup
{
    const string TextRun = EquationKinds.Ns + "TextRunEquationNode";
    const string MathNs = "http://www.w3.org/1998/Math/MathML";

    static string? Property(RefObject node, string name) => DrawingLayer.Text(node, name);

    // The child of a part: the first child of the component type, else the child at `position`.
    static RefObject? Part(List<RefObject> children, int component, int position) =>
        children.FirstOrDefault(c => EquationTree.Of(c).Type == component) ?? children.ElementAtOrDefault(position);

    public static string LaTeX(RefObject node)
    {
        EquationTree tree = EquationTree.Of(node);
        List<RefObject> children = tree.Children;
        string Of(RefObject? part) => part is null ? "" : LaTeX(part);
        if (node.TypeName == TextRun) return Property(node, "Text") ?? "";
        switch (tree.Type)
        {
            case EquationKinds.Fraction:
                return $"\\frac{{{Of(Part(children, EquationKinds.Numerator, 0))}}}{{{Of(Part(children, EquationKinds.Denominator, 1))}}}";
            case EquationKinds.Radical:
                RefObject? degree = children.FirstOrDefault(c => EquationTree.Of(c).Type == EquationKinds.Degree);
                string root = degree is null ? "" : $"[{LaTeX(degree)}]";
                return $"\\sqrt{root}{{{string.Concat(children.Where(c => c != degree).Select(LaTeX))}}}";
            case EquationKinds.Sup:
                return $"{{{Of(children.ElementAtOrDefault(0))}}}^{{{Of(children.ElementAtOrDefault(1))}}}";
            case EquationKinds.Sub:
                return $"{{{Of(children.ElementAtOrDefault(0))}}}_{{{Of(children.ElementAtOrDefault(1))}}}";
            case EquationKinds.SubSup:
                return $"{{{Of(children.ElementAtOrDefault(0))}}}_{{{Of(Part(children, EquationKinds.Subscript, 1))}}}" +
                       $"^{{{Of(Part(children, EquationKinds.Superscript, 2))}}}";
            case EquationKinds.Delimiter:
                return $"\\left{Property(node, "BeginChar") ?? "("}{string.Concat(children.Select(LaTeX))}" +
                       $"\\right{Property(node, "EndChar") ?? ")"}";
            default:
                return string.Concat(children.Select(LaTeX));
        }
    }

    public static string MathML(RefObject node)
    {
        var text = new StringBuilder();
        Write(node, text);
        return text.ToString();
    }

    static void Write(RefObject node, StringBuilder text)
    {
        EquationTree tree = EquationTree.Of(node);
        List<RefObject> children = tree.Children;
        void Row(RefObject? part)
        {
            text.Append("<mrow>");
            if (part is not null) Write(part, text);
            text.Append("</mrow>");
        }
        void Element(string name, params RefObject?[] parts)
        {
            text.Append('<').Append(name).Append('>');
            foreach (RefObject? part in parts) Row(part);
            text.Append("</").Append(name).Append('>');
        }
        if (node.TypeName == TextRun)
        {
            text.Append("<mi>").Append(SecurityElement.Escape(Property(node, "Text") ?? "")).Append("</mi>");
            return;
        }
        switch (tree.Type)
        {
            case EquationKinds.Paragraph:
                text.Append("<math xmlns=\"").Append(MathNs).Append("\">");
                foreach (RefObject child in children) Write(child, text);
                text.Append("</math>");
                break;
            case EquationKinds.Fraction:
                Element("mfrac", Part(children, EquationKinds.Numerator, 0), Part(children, EquationKinds.Denominator, 1));
                break;
            case EquationKinds.Radical:
                RefObject? degree = children.FirstOrDefault(c => EquationTree.Of(c).Type == EquationKinds.Degree);
                RefObject? radicand = children.FirstOrDefault(c => c != degree);
                if (degree is null) Element("msqrt", radicand);
                else Element("mroot", radicand, degree);
                break;
            case EquationKinds.Sup:
                Element("msup", children.ElementAtOrDefault(0), children.ElementAtOrDefault(1));
                break;
            case EquationKinds.Sub:
                Element("msub", children.ElementAtOrDefault(0), children.ElementAtOrDefault(1));
                break;
            case EquationKinds.SubSup:
                Element("msubsup", children.ElementAtOrDefault(0), Part(children, EquationKinds.Subscript, 1),
                        Part(children, EquationKinds.Superscript, 2));
                break;
            case EquationKinds.Delimiter:
                text.Append("<mrow><mo>").Append(SecurityElement.Escape(Property(node, "BeginChar") ?? "(")).Append("</mo>");
                foreach (RefObject child in children) Write(child, text);
                text.Append("<mo>").Append(SecurityElement.Escape(Property(node, "EndChar") ?? ")")).Append("</mo></mrow>");
                break;
            default:
                foreach (RefObject child in children) Write(child, text);
                break;
        }
    }
}
