// The document-property parts of an XLSX package: docProps/core.xml with the
// built-in texts and dates, docProps/custom.xml with the custom properties,
// each by its variant type. Dates are written to the second; a UTC date ends
// in "Z" and reads back as UTC, any other reads back without a kind. These
// parts have no escape for text: every text is carried as it is (a carriage
// return as a character reference), and one holding a character XML cannot
// carry is refused before any part is written (XmlText).
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Xml;
using System.Xml.Linq;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.CustomProperties;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.VariantTypes;

namespace Varnox.Refhost;

static class XlsxDocumentProperties
{
    static readonly XNamespace Cp = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
    static readonly XNamespace Dc = "http://purl.org/dc/elements/1.1/";
    static readonly XNamespace DcTerms = "http://purl.org/dc/terms/";
    static readonly XNamespace Xsi = "http://www.w3.org/2001/XMLSchema-instance";

    const string VariantTypes = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

    // The format id every custom property of a document carries.
    const string CustomFormatId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

    // The core elements of the built-in texts, in the order they are written.
    static readonly (string Property, XName Element)[] CoreTexts =
    {
        ("Title", Dc + "title"), ("Subject", Dc + "subject"), ("Author", Dc + "creator"),
        ("Keywords", Cp + "keywords"), ("Comments", Dc + "description"), ("LastSavedBy", Cp + "lastModifiedBy"),
        ("RevisionNumber", Cp + "revision"), ("Category", Cp + "category"), ("ContentStatus", Cp + "contentStatus"),
        ("ContentType", Cp + "contentType"), ("Language", Dc + "language"), ("Version", Cp + "version"),
    };

    static readonly (string Property, XName Element)[] CoreDates =
    {
        ("CreatedTime", DcTerms + "created"), ("LastSavedTime", DcTerms + "modified"), ("LastPrinted", Cp + "lastPrinted"),
    };

    // The document properties of an XLSX package.
    public static DocumentInfo Read(MemoryStream package)
    {
        using SpreadsheetDocument document = Opened(package, editable: false);
        return Read(document);
    }

    // The package with its document-property parts replaced by the info's.
    public static MemoryStream Replaced(MemoryStream package, DocumentInfo info)
    {
        var copy = new MemoryStream();
        package.Position = 0;
        package.CopyTo(copy);
        copy.Position = 0;
        using (SpreadsheetDocument document = Opened(copy, editable: true))
        {
            Write(document, info);
        }
        copy.Position = 0;
        return copy;
    }

    static SpreadsheetDocument Opened(MemoryStream package, bool editable)
    {
        try { return PackageBounds.Open(package, editable); }
        catch (Exception e) { throw new NotSupportedException($"The file is not a readable XLSX workbook: {e.Message}", e); }
    }

    public static void Write(SpreadsheetDocument document, DocumentInfo info)
    {
        Check(info);
        var root = new XElement(Cp + "coreProperties",
            new XAttribute(XNamespace.Xmlns + "cp", Cp), new XAttribute(XNamespace.Xmlns + "dc", Dc),
            new XAttribute(XNamespace.Xmlns + "dcterms", DcTerms), new XAttribute(XNamespace.Xmlns + "xsi", Xsi));
        foreach ((string property, XName element) in CoreTexts)
            if (info.Texts.TryGetValue(property, out string? text)) root.Add(new XElement(element, text));
        foreach ((string property, XName element) in CoreDates)
        {
            if (!info.Dates.TryGetValue(property, out DateTime date)) continue;
            var e = new XElement(element, DateText(date));
            if (element.Namespace == DcTerms) e.Add(new XAttribute(Xsi + "type", "dcterms:W3CDTF"));
            root.Add(e);
        }
        // An existing part is rewritten where it is: readers look for it at its usual name.
        CoreFilePropertiesPart core = document.CoreFilePropertiesPart ?? document.AddCoreFilePropertiesPart();
        using (Stream stream = core.GetStream(FileMode.Create, FileAccess.Write))
        using (XmlWriter writer = XmlWriter.Create(stream, XmlText.Exact))
            new XDocument(new XDeclaration("1.0", "UTF-8", "yes"), root).Save(writer);

        if (info.Custom.Count == 0)
        {
            if (document.CustomFilePropertiesPart is CustomFilePropertiesPart stale) document.DeletePart(stale);
            return;
        }
        var properties = new Properties();
        properties.AddNamespaceDeclaration("vt", VariantTypes);
        int id = 2;  // ids 0 and 1 are reserved
        foreach ((string name, Value value) in info.Custom)
            properties.Append(new CustomDocumentProperty(VariantOf(name, value)) { FormatId = CustomFormatId, PropertyId = id++, Name = name });
        CustomFilePropertiesPart custom = document.CustomFilePropertiesPart ?? document.AddCustomFilePropertiesPart();
        using (Stream stream = custom.GetStream(FileMode.Create, FileAccess.Write))
        using (XmlWriter writer = XmlWriter.Create(stream, XmlText.Exact))
            properties.WriteTo(writer);
    }

    // Refuses the texts no part can carry, before any part is written.
    static void Check(DocumentInfo info)
    {
        foreach ((string property, _) in CoreTexts)
            if (info.Texts.TryGetValue(property, out string? text)) XmlText.Check(text, $"The document property '{property}'");
        foreach ((string name, Value value) in info.Custom)
        {
            XmlText.Check(name, $"The name of the custom document property '{OoxmlText.Shown(name)}'");
            if (value.Kind == ValueKind.String) XmlText.Check(value.Text, $"The custom document property '{OoxmlText.Shown(name)}'");
        }
    }

    public static DocumentInfo Read(SpreadsheetDocument document)
    {
        var info = new DocumentInfo();
        if (document.CoreFilePropertiesPart is CoreFilePropertiesPart core)
        {
            XElement? root;
            using (Stream stream = core.GetStream(FileMode.Open, FileAccess.Read))
                root = stream.Length == 0 ? null : XDocument.Load(stream, LoadOptions.PreserveWhitespace).Root;
            foreach ((string property, XName element) in CoreTexts)
                if (root?.Element(element) is XElement e) info.Texts[property] = e.Value;
            foreach ((string property, XName element) in CoreDates)
                if (root?.Element(element) is XElement e && ParseDate(e.Value) is DateTime date) info.Dates[property] = date;
        }
        foreach (CustomDocumentProperty p in document.CustomFilePropertiesPart?.Properties?.Elements<CustomDocumentProperty>() ?? [])
        {
            if (p.Name?.Value is string name && ValueOf(p.FirstChild) is Value value) info.Custom.Add((name, value));
        }
        return info;
    }

    static string DateText(DateTime date) =>
        date.ToString(date.Kind == DateTimeKind.Utc ? "yyyy-MM-dd'T'HH:mm:ss'Z'" : "yyyy-MM-dd'T'HH:mm:ss", CultureInfo.InvariantCulture);

    static DateTime? ParseDate(string text)
    {
        bool utc = text.EndsWith('Z');
        if (!DateTime.TryParse(text, CultureInfo.InvariantCulture,
                               utc ? DateTimeStyles.AdjustToUniversal | DateTimeStyles.AssumeUniversal : DateTimeStyles.None,
                               out DateTime date)) return null;
        return utc ? DateTime.SpecifyKind(date, DateTimeKind.Utc) : DateTime.SpecifyKind(date, DateTimeKind.Unspecified);
    }

    static OpenXmlElement VariantOf(string name, Value value) => value.Kind switch
    {
        ValueKind.String => new VTLPWSTR(value.Text),
        ValueKind.Null => new VTEmpty(),
        ValueKind.Bool => new VTBool(value.Boolean ? "true" : "false"),
        ValueKind.Integer when CellEntry.NumberOf(value) is double n && n >= int.MinValue && n <= int.MaxValue =>
            new VTInt32(((int)n).ToString(CultureInfo.InvariantCulture)),
        ValueKind.Integer or ValueKind.Double or ValueKind.Decimal =>
            new VTDouble(CellEntry.NumberOf(value).ToString("R", CultureInfo.InvariantCulture)),
        ValueKind.DateTime => new VTFileTime(DateText(CellEntry.DateOf(value))),
        _ => throw new NotSupportedException($"The custom property '{name}' ({Variant.Describe(value)}) cannot be saved in a file."),
    };

    static Value? ValueOf(OpenXmlElement? element) => element switch
    {
        VTLPWSTR or VTBString => CellEntry.OfText(element.InnerText),
        VTEmpty or VTNull => Value.Null,
        VTBool b => CellEntry.OfBool(b.InnerText is "true" or "1"),
        VTInt32 or VTInteger => CellEntry.OfInt32(int.Parse(element.InnerText, CultureInfo.InvariantCulture)),
        VTDouble or VTFloat => CellEntry.OfDouble(double.Parse(element.InnerText, NumberStyles.Float, CultureInfo.InvariantCulture)),
        VTFileTime or VTDate when ParseDate(element.InnerText) is DateTime d => CellEntry.OfDateWord(CellEntry.WordOf(d)),
        _ => null,  // a kind this library does not keep
    };
}
