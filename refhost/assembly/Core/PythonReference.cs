// A strong reference that .NET keeps to a Python object it was handed (a
// Python stream stored in a property), so the object lives for as long as
// .NET can hand it back or use it. The finalizer may not call into Python (it
// runs on the finalizer thread, without the interpreter lock), so it queues
// the object; every bridge call drops the queued references first, on the
// caller's thread, which holds the lock.
//
// Left to itself the collector would run only when .NET's own small
// allocations ask for it, while each Python object it keeps alive may be
// large: a loop that stores a new stream and drops its holder would keep
// every stream. So where .NET lets go of such a reference (a property holding
// one is set again, a handle of an object holding one is released), the
// caller collects at once: what is unreachable then is given back before the
// call returns, and what is still reachable (a copy holds it too, another
// handle or object still refers to the holder) stays.
using System;
using System.Collections.Concurrent;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public sealed class PythonReference
{
    static readonly ConcurrentQueue<nint> Released = new();

    public nint Object { get; }

    public PythonReference(nint obj)
    {
        Object = obj;
        Callbacks.AddReference(obj);
    }

    ~PythonReference() => Released.Enqueue(Object);

    // A new reference for the caller, who then owns it.
    public nint NewReference()
    {
        Callbacks.AddReference(Object);
        return Object;
    }

    // Drops the references of the holders the collector has finalized.
    public static void DropReleased()
    {
        while (Released.TryDequeue(out nint obj)) Callbacks.DropReference(obj);
    }

    // Finalizes every unreachable holder and drops its reference now. Not
    // inlined, so that no frame of the caller keeps what it let go of alive.
    [MethodImpl(MethodImplOptions.NoInlining)]
    public static void CollectReleased()
    {
        GC.Collect();
        GC.WaitForPendingFinalizers();
        DropReleased();
    }
}
