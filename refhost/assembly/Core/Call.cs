// The scope of one bridge member call: its journal entry, scripted
// exceptions, and the delivery of .NET exceptions to the module.
//
// No exception may leave an [UnmanagedCallersOnly] member (it would end the
// process), so every member is written as
//
//   [UnmanagedCallersOnly]
//   public static int GetHashOfObj(ulong h)
//   {
//       using var call = new Call(Class, "GetHashOfObj", Arg.Handle("h", h));
//       try
//       {
//           call.ThrowIfScripted();
//           return call.Object(h).Hash();   // throws for a bad handle
//       }
//       catch (Exception e) { call.Fail(e); return 0; }
//   }
//
// Fail hands the exception's type name and message, as Python str built by
// the PyStr builder, to the exception callback (which owns both); without an
// exception callback the exception is only journaled.
using System;
using System.Collections.Generic;
using System.Reflection;

namespace Varnox.Bindrel.Interop
{
    // A Python error met while .NET called back into Python: its formatted text.
    public sealed class PythonCallbackException : Exception
    {
        public PythonCallbackException(string message) : base(message) { }
    }
}

namespace Varnox.Refhost
{
    using Varnox.Bindrel.Interop;

    // A scripted exception whose type is not a .NET type of this process: it
    // is reported under the scripted name.
    public sealed class ScriptedException : Exception
    {
        public ScriptedException(string typeName, string message) : base(message) => TypeName = typeName;
        public readonly string TypeName;
    }

    public sealed unsafe class Call : IDisposable
    {
        [ThreadStatic] static Call? innermost;

        readonly string classFullName;
        readonly string member;
        string? key;  // "<class>.<member>", made when first needed
        readonly long entry;
        readonly Call? outer;

        public Call(string classFullName, string member, string args)
        {
            this.classFullName = classFullName;
            this.member = member;
            entry = Journal.On ? Journal.Append(Key + "(" + args + ")") : -1;
            outer = innermost;
            innermost = this;
        }

        public Call(string classFullName, string member) : this(classFullName, member, "") { }

        public Call(string classFullName, string member, string arg1, string arg2)
            : this(classFullName, member, arg1 + ", " + arg2) { }

        public Call(string classFullName, string member, string arg1, string arg2, string arg3)
            : this(classFullName, member, arg1 + ", " + arg2 + ", " + arg3) { }

        public void Dispose() => innermost = outer;

        public string Key => key ??= classFullName + "." + member;

        // True once an exception has been delivered (or journaled) on this call.
        public bool Raised { get; private set; }

        // The call innermost on this thread, or null.
        public static Call? Current => innermost;

        // Throws the exception a test scripted for this member, if any.
        public void ThrowIfScripted()
        {
            if (Scripts.Any) Scripts.ThrowIfScripted(Key);
        }

        // Delivers an exception that ends the member.
        public void Fail(Exception e)
        {
            string typeName = e is ScriptedException s ? s.TypeName : e.GetType().FullName ?? e.GetType().Name;
            Raise(typeName, e.Message);
        }

        // Delivers an exception by type name and message.
        public void Raise(string typeName, string message)
        {
            Raised = true;
            var callback = (delegate* unmanaged<nint, nint, void>)Callbacks.Get(CallbackSlot.Exception);
            string note = " -> throw " + typeName + ": " + message;
            if (callback == null) note += " (undelivered)";
            Journal.Amend(entry, note);
            if (callback == null) return;
            // No lock is held here: the callback runs Python code, which may call back.
            nint typeStr = Callbacks.PyStr(typeName);
            nint messageStr = Callbacks.PyStr(message);
            callback(typeStr, messageStr);
        }

        // The live object of a handle; throws what .NET throws for a null,
        // foreign or stale handle.
        public RefObject Object(ulong handle)
        {
            HandleStatus status = Handles.Find(handle, out var obj);
            if (status != HandleStatus.Live) throw BadHandle(handle, status);
            return obj!;
        }

        // As Object, and the object must be a value object.
        public RefObject Value(ulong handle)
        {
            RefObject obj = Object(handle);
            if (!obj.IsValue)
                throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type 'System.ValueType'.");
            return obj;
        }

        public static Exception BadHandle(ulong handle, HandleStatus status) => status switch
        {
            HandleStatus.Null => new NullReferenceException(),
            HandleStatus.Stale => new ObjectDisposedException(null, $"Cannot access a disposed object. Handle {Arg.Hex(handle)} was released."),
            _ => new InvalidOperationException($"Handle {Arg.Hex(handle)} is not a handle of this process."),
        };

        // Throws ArgumentNullException for a missing pointer argument.
        public static void NotNull(void* pointer, string parameter)
        {
            if (pointer == null) throw new ArgumentNullException(parameter);
        }
    }

    // The pending Python error, taken away through the catch-and-clear
    // callback and turned into the PythonCallbackException that carries it.
    public static unsafe class PythonErrors
    {
        public const string NoErrorText = "A Python callback failed without leaving an error.";

        // The exception for the pending error; null when none was pending.
        public static PythonCallbackException? Take()
        {
            var catchError = (delegate* unmanaged<nint*, StringView*, int>)Callbacks.Get(CallbackSlot.CatchAndClearError);
            if (catchError == null) return null;
            nint textObject = 0;
            StringView view = new() { Length = -1 };
            if (catchError(&textObject, &view) != 0) return null;
            string text = Text.OfView(&view) ?? "";
            Callbacks.DropReference(textObject);
            return new PythonCallbackException(text);
        }

        // After a callback reported failure: throws the pending Python error.
        public static Exception Failed() => Take() ?? new PythonCallbackException(NoErrorText);

        // After a callback whose failure only shows as a pending error.
        public static void ThrowIfPending()
        {
            var pending = Take();
            if (pending is not null) throw pending;
        }
    }

    // Scripted exceptions: every later call of the member throws.
    public static unsafe class Scripts
    {
        // A scripted type of this name makes the member dereference a null
        // pointer, so that the runtime itself turns the fault into its
        // NullReferenceException.
        public const string NullDereference = "!null-dereference";

        static readonly Dictionary<string, (string Type, string Message)> Throws = new();
        static volatile int count;  // Throws.Count, read without the lock

        // False while no member has a scripted exception.
        public static bool Any => count != 0;

        public static void Throw(string classDotMember, string exceptionType, string message)
        {
            lock (Throws)
            {
                Throws[classDotMember] = (exceptionType, message);
                count = Throws.Count;
            }
        }

        public static void ClearMember(string classDotMember)
        {
            lock (Throws)
            {
                Throws.Remove(classDotMember);
                count = Throws.Count;
            }
        }

        public static void Clear()
        {
            lock (Throws)
            {
                Throws.Clear();
                count = 0;
            }
        }

        public static void ThrowIfScripted(string key)
        {
            (string Type, string Message) thrown;
            lock (Throws)
                if (!Throws.TryGetValue(key, out thrown)) return;
            if (thrown.Type == NullDereference) Fault.DereferenceNull();
            throw Make(thrown.Type, thrown.Message);
        }

        // A real .NET exception of the named type with the message when the
        // type exists here and takes a message; else one reported by name.
        public static Exception Make(string typeName, string message)
        {
            Type? type = Type.GetType(typeName, false);
            if (type is not null && typeof(Exception).IsAssignableFrom(type) && !type.IsAbstract)
            {
                // (string message, Exception inner) is the one constructor whose
                // first argument is the message for every exception type.
                ConstructorInfo? withInner = type.GetConstructor(new[] { typeof(string), typeof(Exception) });
                if (withInner is not null) return (Exception)withInner.Invoke(new object?[] { message, null });
                ConstructorInfo? plain = type.GetConstructor(new[] { typeof(string) });
                if (plain is not null && type != typeof(ArgumentNullException)) return (Exception)plain.Invoke(new object[] { message });
            }
            return new ScriptedException(typeName, message);
        }
    }

    static unsafe class Fault
    {
        // Several frames deep, so that the fault is met inside model code.
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        public static void DereferenceNull() => Read(null);

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void Read(int* pointer)
        {
            int value = *pointer;
            GC.KeepAlive(value);
        }
    }
}
