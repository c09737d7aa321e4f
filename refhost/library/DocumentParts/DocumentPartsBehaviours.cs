// The behaviours of a workbook's document parts: document properties,
// workbook metadata, digital signatures, VBA modules, the named lists
// (content-type and sheet properties, VBA references), custom XML parts and
// smart tags.
namespace Varnox.Refhost;

static class DocumentPartsBehaviours
{
    internal static void Register()
    {
        DocumentProperties.Register();
        WorkbookMetadataMembers.Register();
        DigitalSignatures.Register();
        VbaModules.Register();
        NamedLists.Register();
        MarkupParts.Register();
    }
}
