// A relationship without its Id or its Target (a pivot-table writer leaves
// them out in a cache's relationships): it names nothing another part can
// name, and the packaging layer refuses the part it stands in, so it is
// dropped, as a relationship to a part the package lacks is (MissingParts).
namespace Varnox.Refhost;

static class IncompleteRelationships
{
    public static void Apply(PackageDraft draft)
    {
        foreach (PackageDraft.Relationships part in draft.RelationshipParts)
            if (part.Items.RemoveAll(r => string.IsNullOrEmpty(r.Id) || string.IsNullOrEmpty(r.Target)) > 0) part.Changed = true;
    }
}
