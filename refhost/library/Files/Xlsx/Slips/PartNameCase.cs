// Part names in another case than the content types and the relationships
// give them (xl/SharedStrings.xml for sharedStrings.xml, xl/WorkSheets/SHEET1.xml):
// the package format compares part names without case, and the packaging
// layer finds a part by its relationship so, but its content type only by
// the exact name of its override. Such an entry takes the name its
// override gives it, else the one a relationship gives it, a relationship
// part the name of the part it belongs to, and the content types their own
// ([content_types].xml).
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class PartNameCase
{
    public static void Apply(PackageDraft draft)
    {
        if (draft.Types is { } types && types.Entry.Name != PackageDraft.ContentTypesName)
            PackageSlips.Rename(draft, types.Entry, PackageDraft.ContentTypesName);
        var named = new List<string>();
        if (draft.Types is not null) named.AddRange(draft.Types.Overrides.Select(o => o.Part.TrimStart('/')));
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
            named.AddRange(part.Items.Select(part.TargetOf).OfType<string>());
        var relationshipEntries = new HashSet<PackageDraft.Entry>(draft.RelationshipParts.Select(r => r.Entry));
        foreach (PackageDraft.Entry entry in draft.Entries)
        {
            if (relationshipEntries.Contains(entry) || entry == draft.Types?.Entry || named.Contains(entry.Name)) continue;
            if (named.FirstOrDefault(n => n.Equals(entry.Name, StringComparison.OrdinalIgnoreCase)) is string name)
                PackageSlips.Rename(draft, entry, name);
        }
        // An override that names a part in the case of a relationship rather than the entry's own.
        if (draft.Types is not null)
            for (int i = 0; i < draft.Types.Overrides.Count; ++i)
            {
                (string part, string type) = draft.Types.Overrides[i];
                if (draft.Entries.Any(e => e.Name == part.TrimStart('/'))) continue;
                if (draft.Entries.FirstOrDefault(e => e.Name.Equals(part.TrimStart('/'), StringComparison.OrdinalIgnoreCase)) is { } entry)
                {
                    draft.Types.Overrides[i] = ("/" + entry.Name, type);
                    draft.Types.Changed = true;
                }
            }
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
        {
            string source = part.Source;
            string? owner = source.Length == 0 ? ""
                : draft.Entries.FirstOrDefault(e => e.Name.Equals(source, StringComparison.OrdinalIgnoreCase))?.Name;
            if (owner is null) continue;
            int slash = owner.LastIndexOf('/');
            string name = (slash < 0 ? "" : owner[..(slash + 1)]) + "_rels/" + owner[(slash + 1)..] + ".rels";
            if (part.Entry.Name != name) PackageSlips.Rename(draft, part.Entry, name);
        }
    }
}
