// One call of a generated bridge member: the journal entry, scripted
// exceptions and results, the object of the handle, and the results and out
// values every member hands out. A member is generated as
//
//   [UnmanagedCallersOnly]
//   public static int call_001_Replace(ulong h, StringView* a_place_holder, int a_new_value)
//   {
//       using var inv = new Invocation(T, "call_001_Replace");
//       try
//       {
//           inv.Args.Instance(h);
//           inv.Args.String("place_holder", a_place_holder);
//           inv.Args.Integer("new_value", a_new_value, StoredKind.Int32);
//           inv.Begin(h);
//           return (int)inv.ResultInteger();
//       }
//       catch (Exception e) { inv.Fail(e); return 0; }
//   }
//
// The journal entry is made when the call begins, with every argument read.
// A method returns its result kind's default unless a test scripted a result
// (ScriptedResults) or an exception (Scripts). A scripted " | throw" is raised
// when the invocation is disposed: after the member computed its result and
// wrote its out values, the way a failure after the work was done reaches
// the caller.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed unsafe partial class Invocation : IDisposable
{
    readonly TypeInfo type;
    readonly string member;
    Call? call;
    RefObject? self;
    bool scriptRead;
    ScriptedResult? script;
    bool behaved;     // a behaviour did the member's work
    Stored? produced; // the result it gave

    public Invocation(TypeInfo type, string member)
    {
        this.type = type;
        this.member = member;
        PythonReference.DropReleased();
    }

    public readonly Args Args = new();

    // The call scope, opened with the arguments read so far.
    public Call Call => call ??= new Call(type.BridgeClass, member, Args.Text);

    // The object of the handle of an instance member; null for static members.
    public RefObject? Self => self;

    // Instance members: throws for a Python error met while reading the
    // arguments, a null, foreign or stale handle, or a scripted exception.
    public void Begin(ulong h)
    {
        Call c = Call;
        if (Args.ReaderFailed) throw PythonErrors.Failed();
        self = c.Object(h);
        Begin();
    }

    // Static members and constructors; object arguments are decoded here.
    public void Begin()
    {
        Call c = Call;
        if (Args.ReaderFailed) throw PythonErrors.Failed();
        c.ThrowIfScripted();
        for (int i = 0; i < Args.Count; ++i)
        {
            InteropArg* record = Args.VariantRecord(i);
            if (record != null) Args.Value(i).Variant = Variant.Decode(record);
        }
        Behave();
    }

    // The member's hand-written behaviour, unless a test scripted its result.
    void Behave()
    {
        Behaviour? behaviour = Behaviours.Find(type.FullName, member, self);
        if (behaviour is null || Scripted() is not null) return;
        behaved = true;
        produced = behaviour(this);
    }

    // The result a behaviour gave.
    bool Produced(out Stored result)
    {
        result = produced!;
        return produced is not null;
    }

    public void Fail(Exception e) => Call.Fail(e);

    public void Dispose()
    {
        try
        {
            if (script is { Throws: true }) Call.Raise(script.ThrowType, script.ThrowMessage);
        }
        catch (Exception)
        {
            // Raising only builds two Python str and calls the module; nothing
            // may leave the member, which has already handed out its result.
        }
        call?.Dispose();
    }

    // The scripted result text, read once per call; null when none.
    string? Scripted()
    {
        if (!scriptRead)
        {
            scriptRead = true;
            if (ScriptedResults.Any) script = ScriptedResults.Find(type.BridgeClass + "." + member);
        }
        return script?.Result;
    }

    string? ScriptedOut(string parameter)
    {
        if (Scripted() is null) return null;
        return script!.Outs.TryGetValue(parameter, out var text) ? text : null;
    }

    // A scripted object: "null", "new" (a new object of the declared type) or
    // the handle of a live object ("0x...").
    static RefObject? ScriptedObject(string text, TypeInfo? declared)
    {
        if (text == "new") return declared?.NewObject();
        if (text == "null" || text.Length == 0) return null;
        return Handles.Live(ScriptText.UnsignedPrefix(text));
    }

    // A char result or out value: the first UTF-16 unit of the text.
    static ushort FirstUnit(string? text) => string.IsNullOrEmpty(text) ? (ushort)0 : text[0];

    // A str result or out value: the text as a new Python str; None for none or "null".
    static nint StrOf(string? text) => text is null || text == "null" ? Callbacks.None() : Callbacks.PyStr(text);

    static ReturnedRef ReturnRef(RefObject? obj) =>
        obj is null ? default : new ReturnedRef { TypeKey = RefObject.TypeKey(obj.TypeName), Handle = Handles.Add(obj) };

    // Results of methods: the scripted result when there is one, else the default.

    public byte ResultBool() => Produced(out var p) ? (byte)(p.Integer != 0 ? 1 : 0) : Scripted() is string s && ScriptText.Integer(s) != 0 ? (byte)1 : (byte)0;

    public long ResultInteger() => Produced(out var p) ? p.Integer : Scripted() is string s ? ScriptText.Integer(s) : 0;

    public int ResultEnum(TypeInfo enumeration) => Produced(out var p) ? (int)p.Integer : Scripted() is string s ? (int)ScriptText.Integer(s) : enumeration.FirstMember;

    public double ResultDouble() => Produced(out var p) ? p.Number : Scripted() is string s ? ScriptText.Real(s) : 0.0;

    public ushort ResultChar() => Produced(out var p) ? (ushort)p.Integer : FirstUnit(Scripted());

    // A new Python str, or None.
    public nint ResultStr() => Produced(out var p) ? (p.Null ? Callbacks.None() : Callbacks.PyStr(p.Text)) : StrOf(Scripted());

    // A new Python bytes of the text's UTF-8, or None.
    public nint ResultBytes()
    {
        if (Produced(out var p)) return p.Null ? Callbacks.None() : Callbacks.PyBytes(p.Bytes);
        string? s = Scripted();
        if (s is null || s == "null") return Callbacks.None();
        return Callbacks.PyBytes(System.Text.Encoding.UTF8.GetBytes(s));
    }

    // "str:<text>", "int:<n>", "float:<x>", "bool:<b>"; anything else is None.
    public nint ResultObject()
    {
        if (Produced(out var p)) return p.Variant is Value value ? Variant.Build(value) : Callbacks.None();
        return ObjectOf(Scripted());
    }

    static nint ObjectOf(string? s)
    {
        if (s is null) return Callbacks.None();
        var value = new Value();
        if (s.StartsWith("str:", StringComparison.Ordinal))
        {
            value.Kind = ValueKind.String;
            value.Text = s.Substring(4);
        }
        else if (s.StartsWith("int:", StringComparison.Ordinal))
        {
            value.Kind = ValueKind.Integer;
            value.IntegerKind = IntegerKind.Int32;
            value.Integer = unchecked((ulong)ScriptText.Integer(s.Substring(4)));
        }
        else if (s.StartsWith("float:", StringComparison.Ordinal))
        {
            value.Kind = ValueKind.Double;
            value.Number = ScriptText.Real(s.Substring(6));
        }
        else if (s.StartsWith("bool:", StringComparison.Ordinal))
        {
            value.Kind = ValueKind.Bool;
            value.Boolean = ScriptText.Integer(s.Substring(5)) != 0;
        }
        return Variant.Build(value);
    }

    // A new handle; 0 (null) unless scripted.
    public ulong ResultHandle(TypeInfo? declared) => Produced(out var p) ? Handles.Add(p.Object) : Scripted() is string s ? Handles.Add(ScriptedObject(s, declared)) : 0;

    // A record result: zeros unless scripted; a color (8 bytes) as its ARGB
    // value, marked as set; other records take the 64-bit word first.
    public void ResultRecord(void* result, int size)
    {
        if (result == null) return;
        new Span<byte>(result, size).Clear();
        if (Produced(out var p))
        {
            if (size >= 8) *(long*)result = p.Integer;  // a DateTime's or TimeSpan's word
            return;
        }
        WriteRecord(result, size, Scripted());
    }

    static void WriteRecord(void* result, int size, string? s)
    {
        if (s is null) return;
        if (size == 8)
        {
            *(uint*)result = unchecked((uint)ScriptText.UnsignedPrefix(s));
            *(ushort*)((byte*)result + 6) = 1;
        }
        else
        {
            ulong word = ScriptText.UnsignedPrefix(s);
            new ReadOnlySpan<byte>(&word, Math.Min(size, 8)).CopyTo(new Span<byte>(result, size));
        }
    }

    public void ResultReturned(ReturnedRef* result, TypeInfo? declared)
    {
        if (result == null) return;
        if (Produced(out var p))
        {
            *result = ReturnRef(p.Object);
            return;
        }
        string? s = Scripted();
        *result = ReturnRef(s is null ? null : ScriptedObject(s, declared));
    }

    public void ResultReturnedValue(ReturnedValue* result, TypeInfo? declared)
    {
        if (result == null) return;
        if (Produced(out var p))
        {
            ReturnValue(result, p.Object);
            return;
        }
        string? s = Scripted();
        ReturnValue(result, s is null ? null : ScriptedObject(s, declared));
    }

    static void ReturnValue(ReturnedValue* result, Stored? value)
    {
        if (value?.Python is PythonReference python)
        {
            result->Kind = 2;  // the very Python object, as a new reference
            result->Ref = new ReturnedRef { Handle = (ulong)python.NewReference() };
            return;
        }
        ReturnValue(result, value?.Object);
    }

    static void ReturnValue(ReturnedValue* result, RefObject? obj)
    {
        result->Kind = obj is { IsValue: true } ? 1 : 0;
        result->Ref = ReturnRef(obj);
    }

    // Out and ref parameters: the new value a behaviour gave the parameter,
    // else the value the scripted result names for it, read as a result of
    // its kind is, else `fallback`.

    Dictionary<string, Stored>? outs;

    // A behaviour gives an out or ref parameter its new value.
    public void SetOut(string parameter, Stored value) => (outs ??= new())[parameter] = value;

    Stored? BehavedOut(string parameter) => outs is not null && outs.TryGetValue(parameter, out var v) ? v : null;

    public long OutInteger(string parameter, long fallback)
    {
        if (BehavedOut(parameter) is Stored v) return v.Integer;
        return ScriptedOut(parameter) is string s ? ScriptText.Integer(s) : fallback;
    }

    public double OutDouble(string parameter, double fallback)
    {
        if (BehavedOut(parameter) is Stored v) return v.Number;
        return ScriptedOut(parameter) is string s ? ScriptText.Real(s) : fallback;
    }

    public ushort OutChar(string parameter, ushort fallback)
    {
        if (BehavedOut(parameter) is Stored v) return (ushort)v.Integer;
        return ScriptedOut(parameter) is string s ? FirstUnit(s) : fallback;
    }

    // A new Python str; None unless scripted.
    public nint OutStr(string parameter)
    {
        if (BehavedOut(parameter) is Stored v) return v.Null ? Callbacks.None() : Callbacks.PyStr(v.Text);
        return StrOf(ScriptedOut(parameter));
    }

    // An out record (a color): written as a record result is when scripted,
    // else left as the caller handed it in.
    public void OutRecord(string parameter, void* slot, int size)
    {
        if (slot != null && ScriptedOut(parameter) is string s)
        {
            new Span<byte>(slot, size).Clear();
            WriteRecord(slot, size, s);
        }
    }

    // A new handle: the scripted object, else the object of `incoming` (a ref
    // parameter's current value), else null.
    public ulong OutHandle(string parameter, TypeInfo? declared, ulong incoming)
    {
        if (BehavedOut(parameter) is Stored v) return Handles.Add(v.Object);
        if (ScriptedOut(parameter) is string s) return Handles.Add(ScriptedObject(s, declared));
        return incoming != 0 ? Handles.Add(Handles.Live(incoming)) : 0;
    }

    // Constructors: a new object of the type (or the scripted one). `kept`
    // names, by argument, the property each argument is kept as (null: not
    // kept); a behaviour's object or a scripted one keeps nothing.
    public ulong Construct(TypeInfo constructed, string?[]? kept = null)
    {
        if (Produced(out var p)) return Handles.Add(p.Object);
        string? s = Scripted();
        if (s is not null) return Handles.Add(ScriptedObject(s, constructed));
        RefObject made = constructed.NewObject();
        if (kept is not null) Keep(made, kept);
        return Handles.Add(made);
    }
}
