// The btp_ type-plumbing members that every SiApi class of
// Varnox.Bindrel.Interop offers on its target type (SiApiArrayList on
// System.Collections.ArrayList, ...). The forwarding members of each class
// are generated beside its hand-written part (the generator's
// INTEROP_SIAPI_CLASSES), passing its own Class and Target.
//
// Every record is an InteropArg of kind 0 reference / 1 value with its
// handle, or kind 0 with a null handle for None; a null record is refused:
//   btp_TypeOf(out)            the target's System.Type; 1
//   btp_IsAssignable(ref)      1 when the object is of the target type; null: 0
//   btp_CastTo(ref, out)       null: 1 with 0; of the target type: 1 with a new
//                              handle; otherwise InvalidCastException and -1
//   btp_CastAs(ref, out)       of the target type: 1 with a new handle; null or otherwise 0
//   btp_ReInterpretObj(h, out) (classes only) null: 1 with 0; of the target
//                              type: 1 with a new handle; otherwise InvalidCastException and 0
// A value object is handed out as a copy (boxed); a reference object as itself.
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

static unsafe class SiApiPlumbing
{
    static readonly CastRule CastToRule = TypePlumbing.CastToRule with { Refuses = true };

    public static int TypeOf(string cls, string target, ulong* result) =>
        Plumbing.TypeObject(cls, "btp_TypeOf", "", target, result);

    public static int IsAssignable(string cls, string target, InteropArg* reference) =>
        Plumbing.IsAssignable(cls, target, AskedObject.ByRequiredRecord(reference), none: 0);

    public static int CastTo(string cls, string target, InteropArg* reference, ulong* result) =>
        Plumbing.Cast(cls, target, CastTarget.Interop, CastToRule, AskedObject.ByRequiredRecord(reference), result);

    public static int CastAs(string cls, string target, InteropArg* reference, ulong* result) =>
        Plumbing.Cast(cls, target, CastTarget.Interop, TypePlumbing.CastAsRule, AskedObject.ByRequiredRecord(reference),
                      result);

    public static int ReInterpretObj(string cls, string target, ulong h, ulong* result) =>
        Plumbing.Cast(cls, target, CastTarget.Interop, TypePlumbing.ReInterpretRule, AskedObject.ByHandle("h", h), result);
}
