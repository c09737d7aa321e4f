// Content types whose elements stand under a namespace prefix
// (<ns0:Types xmlns:ns0=...>, as Python's ElementTree writes a part it
// rewrites, or a Java writer's ns8:): the same elements, written anew in the
// default namespace, which is the only form the packaging layer reads.
// Relationship parts it reads under any prefix already.
namespace Varnox.Refhost;

static class PrefixedContentTypes
{
    public static void Apply(PackageDraft draft)
    {
        if (draft.Types is { Prefixed: true } types) types.Changed = true;
    }
}
