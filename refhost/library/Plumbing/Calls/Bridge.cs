// The last guard of a generated bridge member: the library members it calls
// deliver their own exceptions, so this only reports one that escaped them,
// on a call entry of its own, rather than let it end the process.
using System;

namespace Varnox.Refhost;

public static class Bridge
{
    public static void Escaped(string bridgeClass, string member, Exception e)
    {
        try
        {
            using var call = new Call(bridgeClass, member);
            call.Fail(e);
        }
        catch (Exception)
        {
            // Nothing is left to report through.
        }
    }

    public static void Escaped(TypeInfo type, string member, Exception e) => Escaped(type.BridgeClass, member, e);
}
