// A strong reference that .NET keeps to a Python object it was handed (a
// Python stream stored in a property), so the object lives for as long as
// .NET can hand it back or use it. The finalizer may not call into Python (it
// runs on the finalizer thread, without the interpreter lock), so it queues
// the object; every bridge call drops the queued references first, on the
// caller's thread, which holds the lock.
using System.Collections.Concurrent;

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
}
