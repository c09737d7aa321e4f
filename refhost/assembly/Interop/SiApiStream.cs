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

public static unsafe class SiApiStream
{
    const string Class = "Varnox.Bindrel.Interop.SiApiStream";
    const string Target = "System.IO.Stream";

    const string LengthLimit = "Stream length must be non-negative and less than 2^31 - 1 - origin.";

    // The memory stream behind a handle; another object cannot be cast to a Stream.
    static MemoryStreamState StreamOf(Call call, ulong h, out RefObject obj)
    {
        obj = call.Object(h);
        return MemoryStreamState.Of(obj)
            ?? throw new InvalidCastException(SiApiPlumbing.CastMessage(obj.TypeName, Target));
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

    // Length and Position: an open stream that can seek.
    static long Measure(string member, ulong h, Func<MemoryStreamState, long> measure)
    {
        using var call = new Call(Class, member, Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                Require(stream.CanSeek, "seeking");
                return measure(stream);
            }
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    [UnmanagedCallersOnly] public static long Length(ulong h) => Measure("Length", h, static s => s.Length);
    [UnmanagedCallersOnly] public static long Position(ulong h) => Measure("Position", h, static s => s.Position);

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
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                Require(stream.CanRead, "reading");
                CheckRange(buffer, count);
                int wanted = stream.MaxRead > 0 ? Math.Min(count, stream.MaxRead) : count;
                return stream.ReadAtPosition(buffer, wanted);
            }
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // Origin 0 begin, 1 current, 2 end. The position may pass the end; it
    // may not come before the beginning or beyond 2^31 - 1.
    [UnmanagedCallersOnly]
    public static long Seek(ulong h, long offset, int origin)
    {
        using var call = new Call(Class, "Seek", Arg.Handle("h", h), Arg.Int("offset", offset), Arg.Int("origin", origin));
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                Require(stream.CanSeek, "seeking");
                long from = origin switch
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
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // Cuts or extends the stream to `length`, or to the position when
    // `use_position` is set; a position beyond the new end moves to it. The
    // new length.
    [UnmanagedCallersOnly]
    public static long SetLength(ulong h, byte use_position, long length)
    {
        using var call = new Call(Class, "SetLength", Arg.Handle("h", h), Arg.Int("use_position", use_position),
                                  Arg.Int("length", length));
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                Require(stream.CanSeek, "seeking");
                Require(stream.CanWrite, "writing");
                if (use_position != 0) length = stream.Position;
                if (length < 0 || length > int.MaxValue) throw new ArgumentOutOfRangeException("value", LengthLimit);
                stream.Resize((int)length);
                stream.Position = Math.Min(stream.Position, length);
                return length;
            }
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // Writes at the position, extending the stream (zero-filled from its end
    // to a position beyond it) as needed, even for no bytes.
    [UnmanagedCallersOnly]
    public static void Write(ulong h, byte* data, int count)
    {
        using var call = new Call(Class, "Write", Arg.Handle("h", h), Arg.Pointer("data", data), Arg.Int("count", count));
        try
        {
            call.ThrowIfScripted();
            MemoryStreamState stream = StreamOf(call, h, out RefObject obj);
            lock (stream.Sync)
            {
                EnsureOpen(obj, stream);
                Require(stream.CanWrite, "writing");
                CheckRange(data, count);
                if (stream.Position + count > int.MaxValue) throw new IOException("Stream was too long.");
                stream.WriteAtPosition(new ReadOnlySpan<byte>(data, count));
            }
        }
        catch (Exception e) { call.Fail(e); }
    }

    [UnmanagedCallersOnly] public static int btp_IsAssignable(InteropArg* r) => SiApiPlumbing.IsAssignable(Class, Target, r);
    [UnmanagedCallersOnly] public static int btp_TypeOf(ulong* o) => SiApiPlumbing.TypeOf(Class, Target, o);
    [UnmanagedCallersOnly] public static int btp_CastTo(InteropArg* r, ulong* o) => SiApiPlumbing.CastTo(Class, Target, r, o);
    [UnmanagedCallersOnly] public static int btp_CastAs(InteropArg* r, ulong* o) => SiApiPlumbing.CastAs(Class, Target, r, o);
    [UnmanagedCallersOnly] public static int btp_ReInterpretObj(ulong h, ulong* o) => SiApiPlumbing.ReInterpretObj(Class, Target, h, o);
}
