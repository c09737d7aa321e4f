// The behaviours of file formats and text options, registered together.
namespace Varnox.Refhost;

static class FormatMembers
{
    public static void Register()
    {
        TextOptions.Register();
        FileFormatUtilMembers.Register();
    }
}
