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
            draft.Rename(types.Entry, PackageDraft.ContentTypesName);
        // The names the package gives its parts, exactly and without case: an override's first.
        var named = new HashSet<string>(StringComparer.Ordinal);
        var namedWithoutCase = new Dictionary<string, string>(StringComparer.OrdinalIgnoreCase);
        void Name(string name)
        {
            named.Add(name);
            namedWithoutCase.TryAdd(name, name);
        }
        foreach ((string part, _) in draft.Types?.Overrides ?? []) Name(part.TrimStart('/'));
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
            foreach (PackageDraft.Relationship relationship in part.Items)
                if (part.TargetOf(relationship) is string target) Name(target);
        var relationshipEntries = new HashSet<PackageDraft.Entry>(draft.RelationshipParts.Select(r => r.Entry));
        foreach (PackageDraft.Entry entry in draft.Entries)
        {
            if (relationshipEntries.Contains(entry) || entry == draft.Types?.Entry || named.Contains(entry.Name)) continue;
            if (namedWithoutCase.TryGetValue(entry.Name, out string? name)) draft.Rename(entry, name);
        }
        // An override that names a part in the case of a relationship rather than the entry's own.
        if (draft.Types is not null)
            for (int i = 0; i < draft.Types.Overrides.Count; ++i)
            {
                string part = draft.Types.Overrides[i].Part.TrimStart('/');
                if (draft.Find(part) is null && draft.FindWithoutCase(part) is { } entry)
                {
                    draft.Types.RenameOverride(i, "/" + entry.Name);
                    draft.Types.Changed = true;
                }
            }
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
        {
            string source = part.Source;
            string? owner = source.Length == 0 ? "" : draft.FindWithoutCase(source)?.Name;
            if (owner is null) continue;
            int slash = owner.LastIndexOf('/');
            string name = (slash < 0 ? "" : owner[..(slash + 1)]) + "_rels/" + owner[(slash + 1)..] + ".rels";
            if (part.Entry.Name != name) draft.Rename(part.Entry, name);
        }
    }
}
