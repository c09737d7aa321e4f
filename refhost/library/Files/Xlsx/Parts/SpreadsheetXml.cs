// Reading SpreadsheetML parts as streams with an XmlReader: the reader a
// part is read with (no DTD, within the bound of the characters of a part),
// the walk over the child elements of an element, and the text of an
// element. Elements of other namespaces, and every element the caller does
// not read, are skipped without recursion, so no depth of nesting costs
// more than its reading.
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Xml;

namespace Varnox.Refhost;

static class SpreadsheetXml
{
    const string Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const string StrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
    const string Relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const string StrictRelationships = "http://purl.oclc.org/ooxml/officeDocument/relationships";

    public static XmlReader Reader(Stream part) => XmlReader.Create(part, new XmlReaderSettings
    {
        DtdProcessing = DtdProcessing.Prohibit,
        XmlResolver = null,
        MaxCharactersInDocument = ReadLimits.MostInflated,
        IgnoreComments = true,
        IgnoreProcessingInstructions = true,
        CloseInput = false,
    });

    // The local names of the SpreadsheetML child elements of the element
    // the reader is on, the reader on each child's start as it is given;
    // a child the caller leaves unread is skipped. Ends past the element.
    public static IEnumerable<string> Children(XmlReader reader)
    {
        if (reader.IsEmptyElement)
        {
            reader.Read();
            yield break;
        }
        int depth = reader.Depth;
        var where = (IXmlLineInfo)reader;
        reader.Read();
        while (!reader.EOF)
        {
            if (reader.NodeType == XmlNodeType.EndElement && reader.Depth == depth)
            {
                reader.Read();
                yield break;
            }
            if (reader.NodeType != XmlNodeType.Element)
            {
                reader.Read();
                continue;
            }
            if (!IsMain(reader))
            {
                reader.Skip();
                continue;
            }
            (int line, int position) = (where.LineNumber, where.LinePosition);
            yield return reader.LocalName;
            if (reader.NodeType == XmlNodeType.Element && reader.Depth == depth + 1 &&
                where.LineNumber == line && where.LinePosition == position)
                reader.Skip();
        }
    }

    // The text of the element the reader is on, all its text nodes at any
    // depth in order; ends past the element.
    public static string Text(XmlReader reader) => Texts(reader, item: false);

    // The text of the string item the reader is on (a shared string's si, an
    // inline string's is): the text of its t, and of the t of each of its
    // runs (r), in order. Its phonetic runs (rPh) and their properties
    // (phoneticPr) are a reading guide to that text, not text. Ends past the
    // element.
    public static string TextsOf(XmlReader reader) => Texts(reader, item: true);

    static string Texts(XmlReader reader, bool item)
    {
        if (reader.IsEmptyElement)
        {
            reader.Read();
            return "";
        }
        int depth = reader.Depth, tDepth = item ? -1 : depth;
        bool inRun = false;  // within a run (r) of the item
        string? single = null;
        StringBuilder? more = null;
        reader.Read();
        while (!reader.EOF && !(reader.NodeType == XmlNodeType.EndElement && reader.Depth == depth))
        {
            switch (reader.NodeType)
            {
                case XmlNodeType.Element when tDepth < 0 && reader.LocalName == "t" && IsMain(reader) &&
                                              (reader.Depth == depth + 1 || inRun && reader.Depth == depth + 2):
                    if (!reader.IsEmptyElement) tDepth = reader.Depth;
                    break;
                case XmlNodeType.Element when tDepth < 0 && reader.Depth == depth + 1:
                    inRun = reader.LocalName == "r" && IsMain(reader);
                    break;
                case XmlNodeType.EndElement when reader.Depth == tDepth && item:
                    tDepth = -1;
                    break;
                case XmlNodeType.Text or XmlNodeType.CDATA or XmlNodeType.Whitespace or XmlNodeType.SignificantWhitespace when tDepth >= 0:
                    if (single is null) single = reader.Value;
                    else (more ??= new StringBuilder(single)).Append(reader.Value);
                    break;
            }
            reader.Read();
        }
        reader.Read();
        return more?.ToString() ?? single ?? "";
    }

    static bool IsMain(XmlReader reader) => reader.NamespaceURI is Main or StrictMain;

    // The relationship id (r:id) of the element the reader is on.
    public static string? RelationshipId(XmlReader reader) =>
        reader.GetAttribute("id", Relationships) ?? reader.GetAttribute("id", StrictRelationships);
}
