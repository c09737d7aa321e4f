// The relationships of a package being read that name a part it does not
// hold: a styles or theme part other writers left out, a sheet's table
// dropped. The SDK loads a part's relationships all together, at the first
// touch of any of them, and fails on such a one with a message that names
// nothing; so the reader finds them first, through the packaging layer the
// SDK reads with, and drops them from a copy of the package, which it reads
// in place of the file. What such a relationship names then reads as absent,
// as openpyxl reads it (no styles, no theme, no shared strings, no document
// properties, and a sheet without a part, which reads as an empty sheet, as
// the spreadsheet application opens it), while a table that its sheet names
// by such a relationship is refused, naming the relationship and the part
// (Refused). The slips of PackageSlips are mended before this looks.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Packaging;
using System.Xml;

namespace Varnox.Refhost;

sealed class MissingParts
{
    // The part each relationship names, by the name of the part it belongs
    // to ("" for the package's own) and its id, with that part's URI.
    readonly Dictionary<(string Source, string Id), (Uri SourceUri, string Target)> targets = new();

    public bool Any => targets.Count > 0;

    // The relationships of the package (a stream that seeks, from its
    // start) that name a part it does not hold. A package the packaging
    // layer cannot open is left to the SDK, whose refusal says why.
    public static MissingParts Of(Stream package)
    {
        var missing = new MissingParts();
        try
        {
            using Package opened = Package.Open(package, FileMode.Open, FileAccess.Read);
            missing.Find(opened, opened.GetRelationships());
            foreach (PackagePart part in opened.GetParts())
                if (!PackUriHelper.IsRelationshipPartUri(part.Uri)) missing.Find(opened, part.GetRelationships());
        }
        catch (Exception e) when (e is IOException or FormatException or XmlException or ArgumentException or InvalidOperationException)
        {
            missing.targets.Clear();
        }
        package.Position = 0;
        return missing;
    }

    void Find(Package package, PackageRelationshipCollection relationships)
    {
        foreach (PackageRelationship relationship in relationships)
        {
            if (relationship.TargetMode != TargetMode.Internal) continue;
            Uri target;
            try
            {
                target = PackUriHelper.ResolvePartUri(relationship.SourceUri, relationship.TargetUri);
                if (package.PartExists(target)) continue;
            }
            catch (ArgumentException)
            {
                continue;  // no part's name: the SDK says what it makes of it
            }
            targets[(NameOf(relationship.SourceUri), relationship.Id)] = (relationship.SourceUri, NameOf(target));
        }
    }

    static string NameOf(Uri part) => part.OriginalString.TrimStart('/');

    // A copy of the package (from its start) without these relationships.
    public MemoryStream Dropped(Stream package)
    {
        var copy = new MemoryStream();
        package.Position = 0;
        package.CopyTo(copy);
        copy.Position = 0;
        using (Package opened = Package.Open(copy, FileMode.Open, FileAccess.ReadWrite))
        {
            foreach (((string source, string id), (Uri sourceUri, _)) in targets)
            {
                if (source.Length == 0) opened.DeleteRelationship(id);
                else opened.GetPart(sourceUri).DeleteRelationship(id);
            }
        }
        copy.Position = 0;
        return copy;
    }

    // The refusal of the element of the part (of the name) that names by
    // the relationship of the id a part the package does not hold; null
    // where the relationship is none of these.
    public PackageRefused? Refused(string part, string element, string id) =>
        targets.TryGetValue((part, id), out (Uri, string Target) missing)
            ? new PackageRefused(part, $"lists {element} with r:id=\"{OoxmlText.Shown(id)}\", whose relationship names the part " +
                                       $"'{OoxmlText.Shown(missing.Target)}', which the package does not hold")
            : null;
}
