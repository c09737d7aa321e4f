// The behaviours of defined names, comments, threaded comments and their
// authors, hyperlinks, cell watches, outlines and calculation.
namespace Varnox.Refhost;

static class NamesModel
{
    public static void Register()
    {
        DefinedNames.Register();
        Comments.Register();
        Hyperlinks.Register();
        CellWatches.Register();
        Calculation.Register();
    }
}
