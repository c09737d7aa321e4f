// The equations, text and bullets of drawing objects: what the library does
// beyond keeping the values set on them.
namespace Varnox.Refhost;

static class DrawingTexts
{
    internal static void Register()
    {
        EquationMembers.Register();
        TextMembers.Register();
        Bullets.Register();
    }
}
