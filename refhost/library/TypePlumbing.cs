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
// Enumerations cross as 32-bit integers; a boxed value is a value object of
// the enumeration type holding an EnumBox.
using System;

namespace Varnox.Refhost;

public static unsafe class TypePlumbing
{
    static bool OfType(RefObject obj, TypeInfo type) => TypeRelations.IsOfType(obj.TypeName, type.FullName);

    static InvalidCastException InvalidCast(RefObject obj, string target) =>
        new($"Unable to cast object of type '{obj.TypeName}' to type '{target}'.");

    // The object of a reference record; null for None. Throws for a bad handle.
    static RefObject? RecordObject(Call call, InteropArg* reference) =>
        reference == null || reference->Payload == 0 ? null : call.Object(reference->Payload);

    static bool EnumValue(RefObject obj, TypeInfo type, out int value)
    {
        value = 0;
        if (obj.State is not EnumBox box || !OfType(obj, type)) return false;
        value = box.Value;
        return true;
    }

    public static int TypeOf(TypeInfo type, ulong* result) => TypeObject(type.BridgeClass, "btp_TypeOf", "", type.FullName, result);

    static int TypeObject(string cls, string member, string args, string described, ulong* result)
    {
        using var call = new Call(cls, member, args);
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "type");
            *result = Handles.Add(TypeObjects.Of(described));
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int CastTo(TypeInfo type, InteropArg* reference, ulong* result)
    {
        using var call = new Call(type.BridgeClass, "btp_CastTo", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            RefObject? obj = RecordObject(call, reference);
            if (obj is null) return 1;  // null casts to null
            if (!OfType(obj, type)) return 0;
            *result = Handles.Add(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // Classes: the object by handle.
    public static int CastAs(TypeInfo type, ulong h, ulong* result)
    {
        using var call = new Call(type.BridgeClass, "btp_CastAs", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            RefObject obj = call.Object(h);
            if (!OfType(obj, type)) return 0;
            *result = Handles.Add(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // Interfaces and value types: the object by reference record.
    public static int CastAs(TypeInfo type, InteropArg* reference, ulong* result)
    {
        using var call = new Call(type.BridgeClass, "btp_CastAs", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            RefObject? obj = RecordObject(call, reference);
            if (obj is null || !OfType(obj, type)) return 0;
            *result = Handles.Add(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int ReInterpretObj(TypeInfo type, ulong h, ulong* result)
    {
        using var call = new Call(type.BridgeClass, "btp_ReInterpretObj", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            if (h == 0) return 1;
            RefObject obj = call.Object(h);
            if (!OfType(obj, type)) throw InvalidCast(obj, type.FullName);
            *result = Handles.Add(obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int IsAssignable(TypeInfo type, ulong h)
    {
        using var call = new Call(type.BridgeClass, "btp_IsAssignable", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            return OfType(call.Object(h), type) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int IsAssignable(TypeInfo type, InteropArg* reference)
    {
        using var call = new Call(type.BridgeClass, "btp_IsAssignable", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            RefObject? obj = RecordObject(call, reference);
            return obj is not null && OfType(obj, type) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // Enumerations.

    public static int EnumCastTo(TypeInfo type, InteropArg* reference, int* result)
    {
        using var call = new Call(type.BridgeClass, "btp_CastTo", Arg.Record("obj", reference));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            RefObject? obj = RecordObject(call, reference);
            if (obj is null || !EnumValue(obj, type, out int value)) return 0;
            *result = value;
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int EnumCastAs(TypeInfo type, ulong h, int* result)
    {
        using var call = new Call(type.BridgeClass, "btp_CastAs", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            if (!EnumValue(call.Object(h), type, out int value)) return 0;
            *result = value;
            return 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int EnumReInterpretObj(TypeInfo type, ulong h, int* result)
    {
        using var call = new Call(type.BridgeClass, "btp_ReInterpretObj", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            *result = 0;
            RefObject obj = call.Object(h);
            if (!EnumValue(obj, type, out int value)) throw InvalidCast(obj, type.FullName);
            *result = value;
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // The enumerations whose values cross as an unsigned byte: the same
    // answers, the value narrowed to the byte .NET holds.
    public static int EnumCastTo(TypeInfo type, InteropArg* reference, byte* result)
    {
        int value = 0;
        int answer = EnumCastTo(type, reference, result is null ? null : &value);
        if (result is not null) *result = (byte)value;
        return answer;
    }

    public static int EnumCastAs(TypeInfo type, ulong h, byte* result)
    {
        int value = 0;
        int answer = EnumCastAs(type, h, result is null ? null : &value);
        if (result is not null) *result = (byte)value;
        return answer;
    }

    public static int EnumReInterpretObj(TypeInfo type, ulong h, byte* result)
    {
        int value = 0;
        int answer = EnumReInterpretObj(type, h, result is null ? null : &value);
        if (result is not null) *result = (byte)value;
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
        TypeObject(type.BridgeClass, "btp_GetType", Arg.Int("value", value), type.FullName, result);

    // The generic array classes SiApiArray_<hash> of the described array types.

    public static int ArrayTypeOf(TypeInfo array, ulong* result) =>
        TypeObject(array.BridgeClass, "btp_TypeOf", "", array.FullName, result);

    public static int ArrayIsAssignable(TypeInfo array, ulong h)
    {
        using var call = new Call(array.BridgeClass, "btp_IsAssignable", Arg.Handle("obj", h));
        try
        {
            call.ThrowIfScripted();
            return TypeRelations.IsOfType(call.Object(h).TypeName, array.FullName) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
