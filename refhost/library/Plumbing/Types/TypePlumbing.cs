// The type-plumbing members ("btp_") of the generated bridge classes: the
// type's System.Type, casts and assignability by the described type
// relations, and the boxing of enumeration values. Every record is an
// InteropArg of kind 0 reference / 1 value with its handle; a null record or
// a zero payload is None.
//
// Classes, value types, interfaces:
//   btp_TypeOf(out)             the type's System.Type; 1
//   btp_CastTo(ref, out)        None: 1 with 0; of the type: 1 with a new handle; otherwise 0
//   btp_CastAs(h | ref, out)    of the type: 1 with a new handle; otherwise 0 (a bad
//                               handle, also a null one for classes: -1)
//   btp_ReInterpretObj(h, out)  null: 1 with 0; of the type: 1; otherwise InvalidCastException and 0
//   btp_IsAssignable(h | ref)   1 when the object is of the type
// Enumerations cross as 32-bit integers (or, for some, an unsigned byte); a
// boxed value is a value object of the enumeration type holding an EnumBox.
using System;
using System.Numerics;

namespace Varnox.Refhost;

public static unsafe class TypePlumbing
{
    // The casts of classes, value types and interfaces; the generic array
    // classes answer by the same rules.
    public static readonly CastRule CastToRule = new("btp_CastTo", None: 1, Refuses: false, Failed: -1);
    public static readonly CastRule CastAsRule = new("btp_CastAs", None: 0, Refuses: false, Failed: -1);
    public static readonly CastRule ReInterpretRule = new("btp_ReInterpretObj", None: 1, Refuses: true, Failed: 0);
    // Classes cast by handle, and enumerations: a null handle is no object.
    static readonly CastRule CastAsLiveRule = CastAsRule with { None = null };
    static readonly CastRule EnumCastToRule = CastToRule with { None = 0 };
    static readonly CastRule EnumReInterpretRule = ReInterpretRule with { None = null };

    static int Cast(TypeInfo type, in CastRule rule, AskedObject asked, ulong* result) =>
        Plumbing.Cast(type.BridgeClass, type.FullName, CastTarget.Described, rule, asked, result);

    public static int TypeOf(TypeInfo type, ulong* result) =>
        Plumbing.TypeObject(type.BridgeClass, "btp_TypeOf", "", type.FullName, result);

    public static int CastTo(TypeInfo type, InteropArg* reference, ulong* result) =>
        Cast(type, CastToRule, AskedObject.ByRecord(reference), result);

    // Classes: the object by handle.
    public static int CastAs(TypeInfo type, ulong h, ulong* result) =>
        Cast(type, CastAsLiveRule, AskedObject.ByHandle("obj", h), result);

    // Interfaces and value types: the object by reference record.
    public static int CastAs(TypeInfo type, InteropArg* reference, ulong* result) =>
        Cast(type, CastAsRule, AskedObject.ByRecord(reference), result);

    public static int ReInterpretObj(TypeInfo type, ulong h, ulong* result) =>
        Cast(type, ReInterpretRule, AskedObject.ByHandle("obj", h), result);

    public static int IsAssignable(TypeInfo type, ulong h) =>
        Plumbing.IsAssignable(type.BridgeClass, type.FullName, AskedObject.ByHandle("obj", h), none: null);

    public static int IsAssignable(TypeInfo type, InteropArg* reference) =>
        Plumbing.IsAssignable(type.BridgeClass, type.FullName, AskedObject.ByRecord(reference), none: 0);

    // Enumerations: the value in the C# type it crosses as (int, or byte:
    // narrowed to the byte .NET holds).

    public static int EnumCastTo<TValue>(TypeInfo type, InteropArg* reference, TValue* result)
        where TValue : unmanaged, IBinaryInteger<TValue> =>
        EnumCast(type, EnumCastToRule, AskedObject.ByRecord(reference), result);

    public static int EnumCastAs<TValue>(TypeInfo type, ulong h, TValue* result)
        where TValue : unmanaged, IBinaryInteger<TValue> =>
        EnumCast(type, CastAsLiveRule, AskedObject.ByHandle("obj", h), result);

    public static int EnumReInterpretObj<TValue>(TypeInfo type, ulong h, TValue* result)
        where TValue : unmanaged, IBinaryInteger<TValue> =>
        EnumCast(type, EnumReInterpretRule, AskedObject.ByHandle("obj", h), result);

    static int EnumCast<TValue>(TypeInfo type, in CastRule rule, AskedObject asked, TValue* result)
        where TValue : unmanaged, IBinaryInteger<TValue>
    {
        ulong value = 0;
        int answer = Plumbing.Cast(type.BridgeClass, type.FullName, CastTarget.Enumeration, rule, asked,
                                   result is null ? null : &value);
        if (result is not null) *result = TValue.CreateTruncating(value);
        return answer;
    }

    // The value boxed: a new value object of the enumeration type.
    public static int AsUniEnum(TypeInfo type, int value, ulong* result)
    {
        using var call = new Call(type.BridgeClass, "btp_AsUniEnum", Arg.Int("value", value));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = Handles.Add(new RefObject(type.FullName, true, new EnumBox(value)));
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // The System.Type of a value of the enumeration.
    public static int GetType(TypeInfo type, int value, ulong* result) =>
        Plumbing.TypeObject(type.BridgeClass, "btp_GetType", Arg.Int("value", value), type.FullName, result);
}
