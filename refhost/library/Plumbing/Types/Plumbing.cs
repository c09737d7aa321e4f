// The one run of every type-plumbing member ("btp_") of the bridge classes,
// the generic array classes and the interop SiApi classes: btp_TypeOf,
// btp_IsAssignable and the casts btp_CastTo, btp_CastAs, btp_ReInterpretObj.
// The classes differ only in how the object crosses (AskedObject), what being
// of the type means and what a cast hands out (CastTarget), and how a cast
// answers None and an object not of the type (CastRule); TypePlumbing,
// ArrayMembers and SiApiPlumbing say which for their classes.
using System;

namespace Varnox.Refhost;

// The object a plumbing member is asked about, as it crossed: a bare handle,
// or a reference record (kind 0 reference / 1 value with its handle). A null
// handle, bare or in a record, and a null record are None.
public readonly unsafe struct AskedObject
{
    readonly InteropArg* record;
    readonly ulong handle;
    readonly string? handleName;  // the journal's name of a bare handle; null for a record
    readonly bool recordRequired;

    AskedObject(InteropArg* record, ulong handle, string? handleName, bool recordRequired)
    {
        this.record = record;
        this.handle = handle;
        this.handleName = handleName;
        this.recordRequired = recordRequired;
    }

    public static AskedObject ByHandle(string name, ulong h) => new(null, h, name, false);

    public static AskedObject ByRecord(InteropArg* record) => new(record, 0, null, false);

    // A record that must be there: a null one throws ArgumentNullException (obj).
    public static AskedObject ByRequiredRecord(InteropArg* record) => new(record, 0, null, true);

    public string Text => handleName is null ? Arg.Record("obj", record) : Arg.Handle(handleName, handle);

    public void CheckPresent()
    {
        if (recordRequired) Call.NotNull(record, "obj");
    }

    public bool IsNone => handleName is null ? record == null || record->Payload == 0 : handle == 0;

    // The live object; throws what .NET throws for a null, foreign or stale handle.
    public RefObject Object(Call call) => call.Object(handleName is null ? record->Payload : handle);
}

// What being of the cast's type means, and what a cast hands out.
public enum CastTarget
{
    Described,    // of the type by the type relations; a new handle to the same object
    Interop,      // as Described, a value object handed out as a copy (boxed)
    Array,        // exactly the array type; a new handle to the same object
    Enumeration,  // a boxed value of the enumeration type; its 32-bit value
}

// How a cast answers None (null: None is refused as a null handle is, with
// NullReferenceException), whether an object not of the type throws
// InvalidCastException rather than answering 0, and its answer after throwing.
public readonly record struct CastRule(string Member, int? None, bool Refuses, int Failed);

public static unsafe class Plumbing
{
    public static string CastMessage(string type, string target) =>
        $"Unable to cast object of type '{type}' to type '{target}'.";

    // A new handle to the System.Type of `described`.
    public static int TypeObject(string cls, string member, string args, string described, ulong* result)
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

    // 1 when the object is of the type; None answers `none`, or is refused.
    public static int IsAssignable(string cls, string target, AskedObject asked, int? none)
    {
        using var call = new Call(cls, "btp_IsAssignable", asked.Text);
        try
        {
            call.ThrowIfScripted();
            asked.CheckPresent();
            if (none is int answer && asked.IsNone) return answer;
            return TypeRelations.IsOfType(asked.Object(call).TypeName, target) ? 1 : 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // 1 with what the cast hands out in *result; 0 (with 0) for an object not
    // of the type, unless the rule refuses it; the rule's answer for None.
    public static int Cast(string cls, string target, CastTarget kind, in CastRule rule, AskedObject asked, ulong* result)
    {
        using var call = new Call(cls, rule.Member, asked.Text);
        try
        {
            call.ThrowIfScripted();
            asked.CheckPresent();
            Call.NotNull(result, "result");
            *result = 0;
            if (rule.None is int none && asked.IsNone) return none;
            RefObject obj = asked.Object(call);
            if (!IsOf(kind, obj, target))
                return rule.Refuses ? throw new InvalidCastException(CastMessage(obj.TypeName, target)) : 0;
            *result = HandOut(kind, obj);
            return 1;
        }
        catch (Exception e) { call.Fail(e); return rule.Failed; }
    }

    static bool IsOf(CastTarget kind, RefObject obj, string target) => kind switch
    {
        CastTarget.Array => obj.TypeName == target,
        CastTarget.Enumeration => obj.State is EnumBox && TypeRelations.IsOfType(obj.TypeName, target),
        _ => TypeRelations.IsOfType(obj.TypeName, target),
    };

    static ulong HandOut(CastTarget kind, RefObject obj) => kind switch
    {
        CastTarget.Interop => Handles.Add(obj.IsValue ? obj.CopyValue() : obj),
        CastTarget.Enumeration => (uint)((EnumBox)obj.State!).Value,
        _ => Handles.Add(obj),
    };
}
