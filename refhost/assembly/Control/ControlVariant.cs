// Control members of the variant codec. The calls run Python callbacks, so
// tests bind them keeping the interpreter lock; a .NET exception arrives as
// the pending Python error of the exception callback.
using System;
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    const string VariantClass = "Refhost.Control";

    // Reads the argument as .NET reads an object parameter and builds the
    // value back as .NET builds an object result: a new reference, or null
    // after throwing.
    [UnmanagedCallersOnly]
    public static nint refhost_variant_round_trip(InteropArg* arg)
    {
        using var call = new Call(VariantClass, "VariantRoundTrip", Arg.Record("arg", arg));
        try
        {
            Call.NotNull(arg, "arg");
            return Variant.Build(Variant.Decode(arg));
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // What .NET read from the argument (Variant.Describe); null after throwing.
    [UnmanagedCallersOnly]
    public static nint refhost_variant_text(InteropArg* arg)
    {
        using var call = new Call(VariantClass, "VariantText", Arg.Record("arg", arg));
        try
        {
            Call.NotNull(arg, "arg");
            return ControlText.Hand(Variant.Describe(Variant.Decode(arg)));
        }
        catch (Exception e) { call.Fail(e); return ControlText.Hand(null); }
    }

    // Object.Equals of the two values .NET reads from the arguments: 1 or 0;
    // -1 after throwing.
    [UnmanagedCallersOnly]
    public static int refhost_variant_equals(InteropArg* a, InteropArg* b)
    {
        using var call = new Call(VariantClass, "VariantEquals", Arg.Record("a", a), Arg.Record("b", b));
        try
        {
            Call.NotNull(a, "a");
            Call.NotNull(b, "b");
            Value left = Variant.Decode(a);
            Value right = Variant.Decode(b);
            return Variant.ValueEquals(left, right) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }
}
