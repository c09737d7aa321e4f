// The .NET memory stream of the reference host (System.IO.MemoryStream): the
// stream that Varnox.Bindrel.Interop.SiApiStream acts on. It really stores
// its bytes. Besides an ordinary memory stream it can be made non-seekable,
// read-only or write-only, and can be told to hand out at most a few bytes
// per Read, as network streams do.
using System;
using System.Runtime.CompilerServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public sealed unsafe class MemoryStreamState : ObjectState
{
    public const string TypeName = "System.IO.MemoryStream";

    // Restrictions of a memory stream (combinable).
    public const int NotSeekable = 1;
    public const int NotReadable = 2;
    public const int NotWritable = 4;

    // Guards the bytes, Position and Closed: members run on any thread. The
    // lock is re-entrant, so a member may hold it across several steps.
    public readonly object Sync = new();

    byte[] bytes;
    int length;

    // Read and written under Sync. May lie beyond the end (after a Seek).
    public long Position;
    public bool Closed;

    public readonly bool CanSeek, CanRead, CanWrite;
    public readonly int MaxRead;  // 0: no limit per Read

    public MemoryStreamState(ReadOnlySpan<byte> data, int flags, int maxRead)
    {
        bytes = data.ToArray();
        length = data.Length;
        CanSeek = (flags & NotSeekable) == 0;
        CanRead = (flags & NotReadable) == 0;
        CanWrite = (flags & NotWritable) == 0;
        MaxRead = maxRead > 0 ? maxRead : 0;
    }

    int Flags => (CanSeek ? 0 : NotSeekable) | (CanRead ? 0 : NotReadable) | (CanWrite ? 0 : NotWritable);

    public override ObjectState Clone()
    {
        lock (Sync)
            return new MemoryStreamState(Bytes, Flags, MaxRead) { Position = Position, Closed = Closed };
    }

    // A new memory stream object holding a copy of the bytes.
    public static RefObject New(ReadOnlySpan<byte> data, int flags, int maxRead) =>
        new(TypeName, false, new MemoryStreamState(data, flags, maxRead));

    // The state of a memory stream object; null for any other object.
    public static MemoryStreamState? Of(RefObject obj) => obj.State as MemoryStreamState;

    // The stored bytes; valid while Sync is held and nothing is written.
    public ReadOnlySpan<byte> Bytes => new(bytes, 0, length);

    public int Length
    {
        get { lock (Sync) return length; }
    }

    // Cuts or extends the bytes to `newLength`; extended bytes are zero.
    public void Resize(int newLength)
    {
        lock (Sync)
        {
            // Grown by doubling, so that many small writes copy little.
            if (newLength > bytes.Length)
                Array.Resize(ref bytes, (int)Math.Max(newLength, Math.Min(2L * bytes.Length, Array.MaxLength)));
            // Bytes past the old end may hold what a shorter length cut off.
            if (newLength > length) Array.Clear(bytes, length, newLength - length);
            length = newLength;
        }
    }

    // Copies up to `count` bytes from Position on into `destination` and
    // moves Position past them; the count copied (0 at or beyond the end).
    public int ReadAtPosition(byte* destination, int count)
    {
        lock (Sync)
        {
            long available = Math.Max(0, length - Position);
            int n = (int)Math.Min(available, count);
            if (n > 0) new ReadOnlySpan<byte>(bytes, (int)Position, n).CopyTo(new Span<byte>(destination, n));
            Position += n;
            return n;
        }
    }

    // Stores the bytes at Position (extending the stream, zero-filled up to
    // Position, when they reach past its end) and moves Position past them.
    // The caller has checked that the end stays within 2^31 - 1.
    public void WriteAtPosition(ReadOnlySpan<byte> data)
    {
        lock (Sync)
        {
            int end = checked((int)(Position + data.Length));
            if (end > length) Resize(end);
            data.CopyTo(new Span<byte>(bytes, (int)Position, data.Length));
            Position = end;
        }
    }
}

// A memory stream is a System.IO.Stream from the moment the assembly is
// loaded, whether or not one was made yet: a cast may name the type before
// any memory stream exists, so the relation cannot wait for a first use.
static class MemoryStreamDeclaration
{
    // This library is only ever loaded by its own host, which relies on the
    // relation being declared at load time.
#pragma warning disable CA2255
    [ModuleInitializer]
#pragma warning restore CA2255
    internal static void Declare() =>
        TypeRelations.Declare(MemoryStreamState.TypeName, "System.IO.Stream", "System.IDisposable");
}
