// The behaviours of a workbook's document parts: document properties,
// metadata options, digital signatures, VBA modules, custom XML parts and
// smart tags.
namespace Varnox.Refhost;

static class DocumentPartsBehaviours
{
    internal static void Register()
    {
        DocumentProperties.Register();
        MetadataOptionsMembers.Register();
        DigitalSignatures.Register();
        VbaModules.Register();
        MarkupParts.Register();
    }
}
