// The behaviours of defined names, comments, threaded comments and their
// authors, hyperlinks, cell watches, the areas formulas refer to, outlines
// and calculation.
namespace Varnox.Refhost;

static class NamesModel
{
    public static void Register()
    {
        DefinedNames.Register();
        Comments.Register();
        Hyperlinks.Register();
        CellWatches.Register();
        ReferredAreas.Register();
        SheetCells.Register();
        Calculation.Register();
    }
}
