// The styles and formatting of the reference library: styles with their
// fonts and borders, the styles of cells, rows, columns and ranges, data
// validations and conditional formats kept per sheet over their areas.
namespace Varnox.Refhost;

static class StyleBehaviours
{
    internal static void Register()
    {
        StyleMembers.Register();
        StyledCells.Register();
        Validations.Register();
        ConditionalFormats.Register();
    }
}
