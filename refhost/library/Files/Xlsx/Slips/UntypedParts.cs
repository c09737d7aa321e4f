// A part the content types give no type of its own (only the xml default,
// whatever it says, or none at all), as writers that list only the sheets
// they made first leave the sheets added after them, or sheets under other
// names than the content types list: where a relationship says what the part is, it takes
// that kind's content type, as LibreOffice and openpyxl read it. Relationship
// parts without a type take the relationships type. Parts of kinds this
// table does not know keep what the content types say.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class UntypedParts
{
    const string Office = "application/vnd.openxmlformats-officedocument.";
    const string RelationshipsType = "application/vnd.openxmlformats-package.relationships+xml";

    // The content type of a part by the last segment of its relationship's type.
    static readonly Dictionary<string, string> Kinds = new()
    {
        ["officeDocument"] = Office + "spreadsheetml.sheet.main+xml",
        ["worksheet"] = Office + "spreadsheetml.worksheet+xml",
        ["chartsheet"] = Office + "spreadsheetml.chartsheet+xml",
        ["dialogsheet"] = Office + "spreadsheetml.dialogsheet+xml",
        ["sharedStrings"] = Office + "spreadsheetml.sharedStrings+xml",
        ["styles"] = Office + "spreadsheetml.styles+xml",
        ["theme"] = Office + "theme+xml",
        ["table"] = Office + "spreadsheetml.table+xml",
        ["calcChain"] = Office + "spreadsheetml.calcChain+xml",
        ["comments"] = Office + "spreadsheetml.comments+xml",
        ["pivotTable"] = Office + "spreadsheetml.pivotTable+xml",
        ["pivotCacheDefinition"] = Office + "spreadsheetml.pivotCacheDefinition+xml",
        ["pivotCacheRecords"] = Office + "spreadsheetml.pivotCacheRecords+xml",
        ["externalLink"] = Office + "spreadsheetml.externalLink+xml",
        ["connections"] = Office + "spreadsheetml.connections+xml",
        ["queryTable"] = Office + "spreadsheetml.queryTable+xml",
        ["drawing"] = Office + "drawing+xml",
        ["chart"] = Office + "drawingml.chart+xml",
        ["extended-properties"] = Office + "extended-properties+xml",
        ["custom-properties"] = Office + "custom-properties+xml",
        ["core-properties"] = "application/vnd.openxmlformats-package.core-properties+xml",
    };

    // The relationship types of both forms of the format.
    static readonly string[] Families = ["http://schemas.openxmlformats.org/", "http://purl.oclc.org/ooxml/"];

    public static void Apply(PackageDraft draft)
    {
        if (draft.Types is not PackageDraft.ContentTypes types) return;
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
            foreach (PackageDraft.Relationship relationship in part.Items)
            {
                if (part.TargetOf(relationship) is not string target || KindOf(relationship.Type) is not string kind) continue;
                PackageDraft.Entry? entry = draft.Find(target) ?? draft.FindWithoutCase(target);
                if (entry is null || types.HasOverride(entry.Name) || !Untyped(types, entry.Name) || types.DefaultOf(entry.Name) == kind)
                    continue;
                types.AddOverride("/" + entry.Name, kind);
                types.Changed = true;
            }
        if (draft.RelationshipParts.Any(r => types.TypeOf(r.Entry.Name) is null))
        {
            types.AddDefault("rels", RelationshipsType);
            types.Changed = true;
        }
    }

    // Whether the part has no type but the default of XML parts, whatever
    // that says (application/xml, or the workbook's type, as some writers
    // give every XML part), or none at all.
    static bool Untyped(PackageDraft.ContentTypes types, string name) =>
        types.DefaultOf(name) is null || name.EndsWith(".xml", StringComparison.OrdinalIgnoreCase);

    static string? KindOf(string? type) =>
        type is not null && Families.Any(f => type.StartsWith(f, StringComparison.Ordinal)) &&
        Kinds.TryGetValue(type[(type.LastIndexOf('/') + 1)..], out string? kind) ? kind : null;
}
