// Varnox.Bindrel.Interop.SiApiDisposable: the type plumbing of
// System.IDisposable, all of it generated beside this part (SiApiPlumbing).
namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiDisposable
{
    const string Class = "Varnox.Bindrel.Interop.SiApiDisposable";
    const string Target = "System.IDisposable";
}
