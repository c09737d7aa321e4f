// The shared string table of an XLSX workbook, as a stream: while the
// sheets are written, each distinct text gets the next index the first time
// a cell holds it, and the table is then written item by item; reading
// takes the text of each item in order (its runs' texts joined, without the
// phonetic runs that guide its reading), escapes undone. Leading or
// trailing blanks survive only with xml:space="preserve", which every item
// carries.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Xml;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;
using SpreadsheetText = DocumentFormat.OpenXml.Spreadsheet.Text;

namespace Varnox.Refhost;

sealed class XlsxSharedStrings
{
    readonly Dictionary<string, int> indices = new(StringComparer.Ordinal);
    readonly List<string> texts = new();

    // The index of the text, as a cell's value gives it.
    public string Index(string text)
    {
        if (!indices.TryGetValue(text, out int index))
        {
            index = texts.Count;
            indices[text] = index;
            texts.Add(text);
        }
        return index.ToString(CultureInfo.InvariantCulture);
    }

    public void Write(Stream part)
    {
        using OpenXmlWriter writer = OpenXmlWriter.Create(part, new UTF8Encoding(false));
        writer.WriteStartDocument();
        var (item, text) = (new SharedStringItem(), new SpreadsheetText());
        OpenXmlAttribute[] preserved = [new("xml", "space", "http://www.w3.org/XML/1998/namespace", "preserve")];
        string count = texts.Count.ToString(CultureInfo.InvariantCulture);
        writer.WriteStartElement(new SharedStringTable(), [new OpenXmlAttribute("count", "", count), new OpenXmlAttribute("uniqueCount", "", count)]);
        foreach (string shared in texts)
        {
            writer.WriteStartElement(item);
            writer.WriteStartElement(text, preserved);
            writer.WriteString(OoxmlText.Escape(shared));
            writer.WriteEndElement();
            writer.WriteEndElement();
        }
        writer.WriteEndElement();
    }

    // The texts of a shared strings part, by index.
    public static string[] Read(SharedStringTablePart part)
    {
        var texts = new List<string>();
        using Stream stream = part.GetStream(FileMode.Open, FileAccess.Read);
        using XmlReader reader = SpreadsheetXml.Reader(stream);
        if (reader.MoveToContent() != XmlNodeType.Element) return [];
        foreach (string element in SpreadsheetXml.Children(reader))
            if (element == "si") texts.Add(OoxmlText.Unescape(SpreadsheetXml.TextsOf(reader)));
        return texts.ToArray();
    }
}
