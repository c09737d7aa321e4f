// The handle table through which native code refers to reference objects.
// The garbage collector moves objects, so no object address ever crosses the
// boundary: a handle names a slot of this table.
//
// Handles are opaque 64-bit values laid out as
//   bits 48..63  tag 0x5AB1 (a handle of this table)
//   bits 24..47  generation of the slot (1 .. 0xFFFFFF)
//   bits  0..23  slot index
// A released slot is reused with the next generation (oldest free slot
// first); a slot whose generation is exhausted is retired, so a handle value
// is never issued twice in a process.
using System.Collections.Generic;

namespace Varnox.Refhost;

public enum HandleStatus { Live, Null, Foreign, Stale }

public static class Handles
{
    const ulong Tag = 0x5AB1;
    const ulong MaxGeneration = 0xFFFFFF;
    const int MaxSlots = 0x1000000;

    struct Slot
    {
        public ulong Generation;  // of the handle issued last from this slot
        public RefObject? Object; // null while the slot is free
    }

    static readonly object Lock = new();
    static Slot[] slots = new Slot[256];
    static int used;
    static readonly Queue<int> FreeSlots = new();
    static long live;

    // A new handle to the object; 0 for null (or when the table is full).
    public static ulong Add(RefObject? obj)
    {
        if (obj is null) return 0;
        lock (Lock)
        {
            int index;
            if (FreeSlots.Count > 0)
            {
                index = FreeSlots.Dequeue();
            }
            else
            {
                if (used >= MaxSlots) return 0;
                if (used == slots.Length) System.Array.Resize(ref slots, slots.Length * 2);
                index = used++;
            }
            ref Slot slot = ref slots[index];
            ++slot.Generation;
            slot.Object = obj;
            ++live;
            return (Tag << 48) | (slot.Generation << 24) | (uint)index;
        }
    }

    static HandleStatus Check(ulong handle)
    {
        if (handle == 0) return HandleStatus.Null;
        ulong index = handle & 0xFFFFFF;
        ulong generation = (handle >> 24) & MaxGeneration;
        if ((handle >> 48) != Tag || index >= (ulong)used || generation == 0) return HandleStatus.Foreign;
        ref Slot slot = ref slots[index];
        if (generation > slot.Generation) return HandleStatus.Foreign;  // never issued
        if (generation < slot.Generation || slot.Object is null) return HandleStatus.Stale;
        return HandleStatus.Live;
    }

    public static HandleStatus Find(ulong handle, out RefObject? obj)
    {
        lock (Lock)
        {
            HandleStatus status = Check(handle);
            obj = status == HandleStatus.Live ? slots[handle & 0xFFFFFF].Object : null;
            return status;
        }
    }

    // The object of a live handle, or null.
    public static RefObject? Live(ulong handle) => Find(handle, out var obj) == HandleStatus.Live ? obj : null;

    public static HandleStatus Release(ulong handle) => Release(handle, out _);

    // Also tells whether the object of the released handle keeps Python objects.
    public static HandleStatus Release(ulong handle, out bool keepsPython)
    {
        keepsPython = false;
        lock (Lock)
        {
            HandleStatus status = Check(handle);
            if (status != HandleStatus.Live) return status;
            int index = (int)(handle & 0xFFFFFF);
            keepsPython = slots[index].Object!.KeepsPython;
            slots[index].Object = null;
            --live;
            if (slots[index].Generation < MaxGeneration) FreeSlots.Enqueue(index);
            return status;
        }
    }

    public static long LiveCount
    {
        get { lock (Lock) return live; }
    }
}
