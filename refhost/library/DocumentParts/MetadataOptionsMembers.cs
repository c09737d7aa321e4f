// Metadata options report the metadata type they were made with.
namespace Varnox.Refhost;

static class MetadataOptionsMembers
{
    const string OptionsType = "Varnox.Tabrix.Metadata.MetadataOptions";

    internal static void Register()
    {
        Behaviours.Add(OptionsType, "ctor_000_MetadataOptions", inv =>
        {
            var options = new RefObject(OptionsType, false);
            Owned.Put(options, "MetadataType", Behaviours.Enum(inv.IntArg(0)));
            return Behaviours.Object(options);
        });
    }
}
