// Varnox.Bindrel.Interop.SiApiStream: a .NET stream driven by handle, over the
// reference host's memory stream. Each member answers as
// System.IO.MemoryStream does, including its exceptions for a closed (or
// disposed) stream and for the operations a restricted stream lacks.
//
// A member holds the stream's lock from its checks to the end of its work, so
// that concurrent members see each other whole; an exception leaves the lock
// before it is delivered, since delivering it runs Python code.
using System;
using System.IO;
using System.Runtime.InteropServices;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

public static unsafe partial class SiApiStream
{
    const string Class = "Varnox.Bindrel.Interop.SiApiStream";
    const string Target = "System.IO.Stream";

    const string LengthLimit = "Stream length must be non-negative and less than 2^31 - 1 - origin.";

    // The memory stream behind a handle; another object cannot be cast to a Stream.
    static MemoryStreamState StreamOf(Call call, ulong h, out RefObject obj)
    {
        obj = call.Object(h);
        return MemoryStreamState.Of(obj)
            ?? throw new InvalidCastException(Plumbing.CastMessage(obj.TypeName, Target));
    }

    // With the stream's lock held: a closed or disposed stream refuses every
    // member that needs an open one.
    static void EnsureOpen(RefObject obj, MemoryStreamState stream)
    {
        if (stream.Closed || obj.Disposed) throw new ObjectDisposedException(null, "Cannot access a closed Stream.");
    }

    static void Require(bool capable, string what)
    {
        if (!capable) throw new NotSupportedException("Stream does not support " + what + ".");
    }

    // An empty span may come without memory; a non-empty one may not.
    static void CheckRange(void* buffer, int count)
    {
        if (count < 0) throw new ArgumentOutOfRangeException("count", "Non-negative number required.");
        if (count != 0) Call.NotNull(buffer, "buffer");
    }

    // CanRead, CanSeek, CanWrite: false once the stream is closed, and for an
    // object that is no memory stream.
    static byte Can(string member, ulong h, Func<MemoryStreamState, bool> capability)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            RefObject obj = call.Object(h);
            MemoryStreamState? stream = MemoryStreamState.Of(obj);
            if (stream is null) return 0;
            lock (stream.Sync) return !stream.Closed && !obj.Disposed && capability(stream) ? (byte)1 : (byte)0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static byte CanRead(ulong h) => Can("CanRead", h, static s => s.CanRead);
    [UnmanagedCallersOnly] public static byte CanSeek(ulong h) => Can("CanSeek", h, static s => s.CanSeek);
    [UnmanagedCallersOnly] public static byte CanWrite(ulong h) => Can("CanWrite", h, static s => s.CanWrite);

    // What the members on an open stream need of it, checked in this order.
    [Flags]
    enum Needs { Seeking = 1, Reading = 2, Writing = 4 }

    // The arguments of a member's work besides the stream: its bytes and
    // their count, or a number and a mode.
    readonly struct Request
    {
        public byte* Bytes { get; init; }
        public int Count { get; init; }
        public long Number { get; init; }
        public int Mode { get; init; }
    }

    // The run of every member on an open stream, in the member's call: the
    // stream of the handle, open and capable of what the member needs, worked
    // on with its lock held; what it throws is delivered once the lock is
    // left, and the member answers 0.
    static long OnOpenStream(Call call, ulong h, Needs needs, in Request request,
                             delegate*<MemoryStreamState, in Request, long> work)
    {
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                if ((needs & Needs.Seeking) != 0) Require(stream.CanSeek, "seeking");
                if ((needs & Needs.Reading) != 0) Require(stream.CanRead, "reading");
                if ((needs & Needs.Writing) != 0) Require(stream.CanWrite, "writing");
                return work(stream, request);
            }
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // Length and Position: an open stream that can seek.
    [UnmanagedCallersOnly]
    public static long Length(ulong h)
    {
        using var call = new Call(Class, "Length", Arg.Handle("h", h));
        return OnOpenStream(call, h, Needs.Seeking, default, &LengthOf);
    }

    [UnmanagedCallersOnly]
    public static long Position(ulong h)
    {
        using var call = new Call(Class, "Position", Arg.Handle("h", h));
        return OnOpenStream(call, h, Needs.Seeking, default, &PositionOf);
    }

    static long LengthOf(MemoryStreamState stream, in Request _) => stream.Length;

    static long PositionOf(MemoryStreamState stream, in Request _) => stream.Position;

    // Closing twice, or closing an object that is no memory stream, is no error.
    [UnmanagedCallersOnly]
    public static void Close(ulong h)
    {
        using var call = new Call(Class, "Close", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState? stream = MemoryStreamState.Of(call.Object(h));
            if (stream is null) return;
            lock (stream.Sync) stream.Closed = true;
        }
        catch (Exception e) { call.Fail(e); }
    }

    // A memory stream has nothing to flush, open or closed.
    [UnmanagedCallersOnly]
    public static void Flush(ulong h)
    {
        using var call = new Call(Class, "Flush", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            call.Object(h);
        }
        catch (Exception e) { call.Fail(e); }
    }

    // Up to `count` bytes from the position on (at most MaxRead when the
    // stream hands out few bytes at a time); 0 at the end.
    [UnmanagedCallersOnly]
    public static int Read(ulong h, byte* buffer, int count)
    {
        using var call = new Call(Class, "Read", Arg.Handle("h", h), Arg.Pointer("buffer", buffer), Arg.Int("count", count));
        return (int)OnOpenStream(call, h, Needs.Reading, new Request { Bytes = buffer, Count = count }, &ReadAtPosition);
    }

    static long ReadAtPosition(MemoryStreamState stream, in Request read)
    {
        CheckRange(read.Bytes, read.Count);
        int wanted = stream.MaxRead > 0 ? Math.Min(read.Count, stream.MaxRead) : read.Count;
        return stream.ReadAtPosition(read.Bytes, wanted);
    }

    // Origin 0 begin, 1 current, 2 end. The position may pass the end; it
    // may not come before the beginning or beyond 2^31 - 1.
    [UnmanagedCallersOnly]
    public static long Seek(ulong h, long offset, int origin)
    {
        using var call = new Call(Class, "Seek", Arg.Handle("h", h), Arg.Int("offset", offset), Arg.Int("origin", origin));
        return OnOpenStream(call, h, Needs.Seeking, new Request { Number = offset, Mode = origin }, &SeekTo);
    }

    static long SeekTo(MemoryStreamState stream, in Request seek)
    {
        long offset = seek.Number;
        long from = seek.Mode switch
        {
            0 => 0,
            1 => stream.Position,
            2 => stream.Length,
            _ => throw new ArgumentException("Invalid seek origin.", "loc"),
        };
        long target = unchecked(from + offset);
        bool overflowed = ((from ^ target) & (offset ^ target)) < 0;
        if (overflowed || target > int.MaxValue) throw new ArgumentOutOfRangeException("offset", LengthLimit);
        if (target < 0)
            throw new IOException("An attempt was made to move the position before the beginning of the stream.");
        stream.Position = target;
        return target;
    }

    // Cuts or extends the stream to `length`, or to the position when
    // `use_position` is set; a position beyond the new end moves to it. The
    // new length.
    [UnmanagedCallersOnly]
    public static long SetLength(ulong h, byte use_position, long length)
    {
        using var call = new Call(Class, "SetLength", Arg.Handle("h", h), Arg.Int("use_position", use_position),
                                  Arg.Int("length", length));
        return OnOpenStream(call, h, Needs.Seeking | Needs.Writing, new Request { Number = length, Mode = use_position },
                            &Resize);
    }

    static long Resize(MemoryStreamState stream, in Request resize)
    {
        long length = resize.Mode != 0 ? stream.Position : resize.Number;
        if (length < 0 || length > int.MaxValue) throw new ArgumentOutOfRangeException("value", LengthLimit);
        stream.Resize((int)length);
        stream.Position = Math.Min(stream.Position, length);
        return length;
    }

    // Writes at the position, extending the stream (zero-filled from its end
    // to a position beyond it) as needed, even for no bytes.
    [UnmanagedCallersOnly]
    public static void Write(ulong h, byte* data, int count)
    {
        using var call = new Call(Class, "Write", Arg.Handle("h", h), Arg.Pointer("data", data), Arg.Int("count", count));
        OnOpenStream(call, h, Needs.Writing, new Request { Bytes = data, Count = count }, &WriteAtPosition);
    }

    static long WriteAtPosition(MemoryStreamState stream, in Request write)
    {
        CheckRange(write.Bytes, write.Count);
        if (stream.Position + write.Count > int.MaxValue) throw new IOException("Stream was too long.");
        stream.WriteAtPosition(new ReadOnlySpan<byte>(write.Bytes, write.Count));
        return 0;
    }
}
