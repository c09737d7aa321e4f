// The styles and formatting of the reference library: styles with their
// fonts and borders, and the styles of cells, rows, columns and ranges.
namespace Varnox.Refhost;

static class StyleBehaviours
{
    internal static void Register()
    {
        StyleMembers.Register();
        StyledCells.Register();
    }
}
