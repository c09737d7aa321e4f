// A package being read, as the slip rules (PackageSlips) see it before the
// packaging layer does: its zip entries by name, its content types and the
// relationships of each relationship part, parsed as data. A rule renames
// entries and changes those lists; where it changed nothing, the package is
// read as it is. A content types or relationship part that is no
// well-formed XML of its namespace (or that holds a DTD) is left as it is,
// so that the packaging layer refuses it as it always has.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Xml;

namespace Varnox.Refhost;

sealed class PackageDraft
{
    public const string ContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";
    public const string RelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
    public const string ContentTypesName = "[Content_Types].xml";

    // A zip entry: its name in the package read, and the name it is read under.
    public sealed class Entry(ZipArchiveEntry zipEntry)
    {
        public ZipArchiveEntry Zip => zipEntry;

        public string Name { get; set; } = zipEntry.FullName;

        public bool Renamed => Name != zipEntry.FullName;
    }

    public sealed class ContentTypes(Entry entry)
    {
        public Entry Entry => entry;

        // The root element under a namespace prefix (ns0:Types).
        public bool Prefixed;

        readonly List<(string Extension, string Type)> defaults = new();
        readonly List<(string Part, string Type)> overrides = new();
        // The types of the defaults by extension (compared without case), and
        // of the overrides by part name without its leading '/' (compared
        // exactly, as the packaging layer compares them); the first of each.
        readonly Dictionary<string, string> byExtension = new(StringComparer.OrdinalIgnoreCase), byPart = new(StringComparer.Ordinal);

        public bool Changed;

        public IReadOnlyList<(string Extension, string Type)> Defaults => defaults;

        public IReadOnlyList<(string Part, string Type)> Overrides => overrides;

        public void AddDefault(string extension, string type)
        {
            defaults.Add((extension, type));
            byExtension.TryAdd(extension, type);
        }

        public void AddOverride(string part, string type)
        {
            overrides.Add((part, type));
            byPart.TryAdd(part.TrimStart('/'), type);
        }

        // Gives the override of the index another part name.
        public void RenameOverride(int index, string part)
        {
            (string old, string type) = overrides[index];
            if (byPart.GetValueOrDefault(old.TrimStart('/')) == type) byPart.Remove(old.TrimStart('/'));
            overrides[index] = (part, type);
            byPart.TryAdd(part.TrimStart('/'), type);
        }

        // Whether an override names the part of the name (no leading '/').
        public bool HasOverride(string name) => byPart.ContainsKey(name);

        // The content type of the part of the name (no leading '/'), as the
        // packaging layer finds it: its override, else the default of its extension.
        public string? TypeOf(string name) => byPart.GetValueOrDefault(name) ?? DefaultOf(name);

        public string? DefaultOf(string name)
        {
            int dot = name.LastIndexOf('.');
            return dot < 0 || dot < name.LastIndexOf('/') ? null : byExtension.GetValueOrDefault(name[(dot + 1)..]);
        }
    }

    public sealed record Relationship(string? Id, string? Type, string? Target, string? Mode)
    {
        public bool Internal => Mode is null || Mode == "Internal";
    }

    public sealed class Relationships(Entry entry)
    {
        public Entry Entry => entry;

        public readonly List<Relationship> Items = new();

        public bool Changed;

        // The name of the part these relationships belong to ("" for the
        // package's own), from the relationship part's name: dir/_rels/file.rels is dir/file's.
        public string Source
        {
            get
            {
                string name = entry.Name;
                int slash = name.LastIndexOf('/');
                string dir = slash < 0 ? "" : name[..slash];
                string file = name[(slash + 1)..^".rels".Length];
                string parent = dir.Length > "_rels".Length ? dir[..^"/_rels".Length] : "";
                return parent.Length == 0 ? file : parent + "/" + file;
            }
        }

        // The part a relationship names, resolved against the source's folder
        // (no leading '/'); null for an external one or one without target.
        public string? TargetOf(Relationship relationship)
        {
            if (!relationship.Internal || relationship.Target is not string target) return null;
            string source = Source;
            int slash = source.LastIndexOf('/');
            string baseDir = target.StartsWith('/') || slash < 0 ? "" : source[..slash];
            var path = new List<string>(baseDir.Split('/', StringSplitOptions.RemoveEmptyEntries));
            foreach (string segment in target.Split('/', StringSplitOptions.RemoveEmptyEntries))
            {
                if (segment == ".") continue;
                if (segment == "..") { if (path.Count > 0) path.RemoveAt(path.Count - 1); }
                else path.Add(segment);
            }
            return string.Join('/', path);
        }
    }

    public readonly List<Entry> Entries;
    public ContentTypes? Types { get; private set; }
    public readonly List<Relationships> RelationshipParts = new();

    // The entries by name, exactly and without case (the first of a name
    // that two entries hold), so that every look-up of a rule costs the same
    // however many entries and relationships a package holds.
    readonly Dictionary<string, Entry> byName = new(StringComparer.Ordinal), byNameWithoutCase = new(StringComparer.OrdinalIgnoreCase);

    PackageDraft(List<Entry> entries)
    {
        Entries = entries;
        foreach (Entry entry in entries)
        {
            byName.TryAdd(entry.Name, entry);
            byNameWithoutCase.TryAdd(entry.Name, entry);
        }
    }

    // The entry of the name, exactly, or compared without case.
    public Entry? Find(string name) => byName.GetValueOrDefault(name);

    public Entry? FindWithoutCase(string name) => byNameWithoutCase.GetValueOrDefault(name);

    // Gives the entry the name, refusing a name another entry holds already:
    // the packaging layer compares names without case, and two entries of one
    // part are refused, as careful readers refuse them.
    public void Rename(Entry entry, string name)
    {
        if (FindWithoutCase(name) is Entry other && other != entry)
            throw new PackageRefused(name, $"is held by two entries of the package, '{OoxmlText.Shown(other.Zip.FullName)}' " +
                                           $"and '{OoxmlText.Shown(entry.Zip.FullName)}'");
        if (byName.GetValueOrDefault(entry.Name) == entry) byName.Remove(entry.Name);
        if (byNameWithoutCase.GetValueOrDefault(entry.Name) == entry) byNameWithoutCase.Remove(entry.Name);
        entry.Name = name;
        byName[name] = entry;
        byNameWithoutCase[name] = entry;
    }

    // Whether a name is a relationship part's (dir/_rels/file.rels), whatever its case.
    public static bool IsRelationshipPart(string name)
    {
        int slash = name.LastIndexOf('/');
        string dir = slash < 0 ? "" : name[..slash];
        return name.EndsWith(".rels", StringComparison.OrdinalIgnoreCase) &&
               (dir.Equals("_rels", StringComparison.OrdinalIgnoreCase) || dir.EndsWith("/_rels", StringComparison.OrdinalIgnoreCase));
    }

    public static PackageDraft Of(ZipArchive zip) => new(zip.Entries.Select(e => new Entry(e)).ToList());

    // Parses the content types and the relationship parts, under the names
    // the entries have now (rules that rename entries run before this).
    public void Parse()
    {
        Types = null;
        RelationshipParts.Clear();
        foreach (Entry entry in Entries)
        {
            if (entry.Name.Equals(ContentTypesName, StringComparison.OrdinalIgnoreCase)) Types ??= ParseTypes(entry);
            else if (IsRelationshipPart(entry.Name) && ParseRelationships(entry) is Relationships parsed) RelationshipParts.Add(parsed);
        }
    }

    public bool Changed => Entries.Any(e => e.Renamed) || Types?.Changed == true || RelationshipParts.Any(r => r.Changed);

    // The elements of the part: (local name, its namespace, its prefix, its
    // attributes by local name) of the root, then of each of the root's children; null where it is no XML.
    static List<(string Name, string Namespace, string Prefix, Dictionary<string, string> Attributes)>? Elements(Entry entry)
    {
        var elements = new List<(string, string, string, Dictionary<string, string>)>();
        try
        {
            using Stream stream = entry.Zip.Open();
            using XmlReader reader = SpreadsheetXml.Reader(stream);
            while (reader.Read())
            {
                if (reader.NodeType != XmlNodeType.Element || reader.Depth > 1) continue;
                var attributes = new Dictionary<string, string>();
                if (reader.MoveToFirstAttribute())
                {
                    do
                        if (reader.NamespaceURI.Length == 0) attributes[reader.LocalName] = reader.Value;
                    while (reader.MoveToNextAttribute());
                    reader.MoveToElement();
                }
                elements.Add((reader.LocalName, reader.NamespaceURI, reader.Prefix, attributes));
            }
        }
        catch (Exception e) when (e is XmlException or InvalidDataException or IOException)
        {
            return null;
        }
        return elements;
    }

    static ContentTypes? ParseTypes(Entry entry)
    {
        var elements = Elements(entry);
        if (elements is null || elements.Count == 0 || elements[0].Name != "Types" || elements[0].Namespace != ContentTypesNamespace)
            return null;
        var types = new ContentTypes(entry) { Prefixed = elements[0].Prefix.Length > 0 };
        foreach (var (name, ns, prefix, attributes) in elements.Skip(1))
        {
            if (ns != ContentTypesNamespace) return null;
            types.Prefixed |= prefix.Length > 0;
            attributes.TryGetValue("ContentType", out string? type);
            if (name == "Default" && attributes.TryGetValue("Extension", out string? extension) && type is not null)
                types.AddDefault(extension, type);
            else if (name == "Override" && attributes.TryGetValue("PartName", out string? part) && type is not null)
                types.AddOverride(part, type);
            else return null;  // the packaging layer says what is wrong
        }
        return types;
    }

    static Relationships? ParseRelationships(Entry entry)
    {
        var elements = Elements(entry);
        if (elements is null || elements.Count == 0 || elements[0].Name != "Relationships" || elements[0].Namespace != RelationshipsNamespace)
            return null;
        var relationships = new Relationships(entry);
        foreach (var (name, ns, _, attributes) in elements.Skip(1))
        {
            if (name != "Relationship" || ns != RelationshipsNamespace) return null;
            relationships.Items.Add(new Relationship(attributes.GetValueOrDefault("Id"), attributes.GetValueOrDefault("Type"),
                                                     attributes.GetValueOrDefault("Target"), attributes.GetValueOrDefault("TargetMode")));
        }
        return relationships;
    }

    // The package as the rules left it, written into `copy`: entries under
    // their names, the content types and relationships that changed written
    // anew in the default namespace, every other entry as it was.
    public void Write(Stream copy)
    {
        using var zip = new ZipArchive(copy, ZipArchiveMode.Create, leaveOpen: true);
        Dictionary<Entry, Relationships> changed = RelationshipParts.Where(r => r.Changed).ToDictionary(r => r.Entry);
        foreach (Entry entry in Entries)
        {
            ZipArchiveEntry written = zip.CreateEntry(entry.Name, CompressionLevel.Fastest);
            written.LastWriteTime = entry.Zip.LastWriteTime;
            using Stream to = written.Open();
            if (Types is not null && Types.Entry == entry && Types.Changed) WriteTypes(to, Types);
            else if (changed.TryGetValue(entry, out Relationships? relationships)) WriteRelationships(to, relationships);
            else
            {
                using Stream from = entry.Zip.Open();
                from.CopyTo(to);
            }
        }
    }

    static readonly XmlWriterSettings Writing = new() { Encoding = new System.Text.UTF8Encoding(false), CloseOutput = false };

    static void WriteTypes(Stream to, ContentTypes types)
    {
        using XmlWriter writer = XmlWriter.Create(to, Writing);
        writer.WriteStartDocument(true);
        writer.WriteStartElement("Types", ContentTypesNamespace);
        foreach ((string extension, string type) in types.Defaults)
        {
            writer.WriteStartElement("Default", ContentTypesNamespace);
            writer.WriteAttributeString("Extension", extension);
            writer.WriteAttributeString("ContentType", type);
            writer.WriteEndElement();
        }
        foreach ((string part, string type) in types.Overrides)
        {
            writer.WriteStartElement("Override", ContentTypesNamespace);
            writer.WriteAttributeString("PartName", part);
            writer.WriteAttributeString("ContentType", type);
            writer.WriteEndElement();
        }
        writer.WriteEndElement();
    }

    static void WriteRelationships(Stream to, Relationships relationships)
    {
        using XmlWriter writer = XmlWriter.Create(to, Writing);
        writer.WriteStartDocument(true);
        writer.WriteStartElement("Relationships", RelationshipsNamespace);
        foreach (Relationship r in relationships.Items)
        {
            writer.WriteStartElement("Relationship", RelationshipsNamespace);
            foreach ((string name, string? value) in new[] { ("Id", r.Id), ("Type", r.Type), ("Target", r.Target), ("TargetMode", r.Mode) })
                if (value is not null) writer.WriteAttributeString(name, value);
            writer.WriteEndElement();
        }
        writer.WriteEndElement();
    }
}
