// Control members of streams: memory streams made and inspected from Python,
// and .NET driving a Python file object through the module's stream
// callbacks the way a .NET library method that takes a Stream does (write
// it, read it back, copy to and from a memory stream, seek, measure, flush,
// close, ask what it can do).
//
// The Python file object is passed as a borrowed object pointer; every
// member that reaches Python must be called with the interpreter lock held
// (ctypes PyDLL). The driving members journal themselves as members of the
// .NET adapter class; a Python error met on the way becomes the .NET
// exception thrown on that call, as in every other member of the assembly.
using System;
using System.Runtime.InteropServices;
using System.Text;
using Varnox.Bindrel.Interop;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    // A new handle to a memory stream holding a copy of the bytes; `flags`
    // are MemoryStreamState restrictions, `maxRead` (0: none) caps the bytes
    // of one Read. 0 when the bytes do not fit in one .NET array.
    [UnmanagedCallersOnly]
    public static ulong refhost_memory_stream_new(byte* data, long length, int flags, int maxRead)
    {
        try
        {
            var bytes = data != null && length > 0 ? new ReadOnlySpan<byte>(data, checked((int)length)) : default;
            return Handles.Add(MemoryStreamState.New(bytes, flags, maxRead));
        }
        catch (Exception) { return 0; }
    }

    // The memory stream behind a live handle, or null.
    static MemoryStreamState? LiveMemoryStream(ulong h, out RefObject? obj)
    {
        obj = Handles.Live(h);
        return obj is null ? null : MemoryStreamState.Of(obj);
    }

    // The stream's length, with up to `capacity` of its bytes copied out; -1
    // when the handle is not a live memory stream.
    [UnmanagedCallersOnly]
    public static long refhost_memory_stream_contents(ulong h, byte* destination, long capacity)
    {
        MemoryStreamState? stream = LiveMemoryStream(h, out _);
        if (stream is null) return -1;
        lock (stream.Sync)
        {
            ReadOnlySpan<byte> bytes = stream.Bytes;
            if (destination != null && capacity > 0)
            {
                int n = (int)Math.Min(bytes.Length, capacity);
                bytes[..n].CopyTo(new Span<byte>(destination, n));
            }
            return bytes.Length;
        }
    }

    // The position, or -1 when the handle is not a live memory stream.
    [UnmanagedCallersOnly]
    public static long refhost_memory_stream_position(ulong h)
    {
        MemoryStreamState? stream = LiveMemoryStream(h, out _);
        if (stream is null) return -1;
        lock (stream.Sync) return stream.Position;
    }

    // 1 closed (or disposed), 0 open, -1 when the handle is not a live memory stream.
    [UnmanagedCallersOnly]
    public static int refhost_memory_stream_closed(ulong h)
    {
        MemoryStreamState? stream = LiveMemoryStream(h, out RefObject? obj);
        if (stream is null) return -1;
        lock (stream.Sync) return stream.Closed || obj!.Disposed ? 1 : 0;
    }

    // One stream callback as it stands, for tests of its exact result: slot 0
    // write (buffer, count a), 1 write_byte (a), 2 readinto (buffer, count a),
    // 3 read_byte, 4 seek (a, origin b), 5 set_length (a), 6 flush, 7 close
    // (with a non-zero a: after throwing a .NET exception, which then stays
    // pending), 8 readable, 9 writable, 10 seekable, 11 tell, 12 length. The
    // result goes to *result (long.MinValue for an unknown slot or before
    // the callbacks were handed over) and is also returned; a Python error
    // stays pending.
    [UnmanagedCallersOnly]
    public static long refhost_stream_callback(nint stream, int slot, byte* buffer, long a, long b, long* result)
    {
        long answer = long.MinValue;
        StreamCallbacks* table = PythonStreamDriver.Table;
        if (table != null)
        {
            int count = (int)a;
            switch (slot)
            {
                case 0: answer = table->Write(stream, buffer, count); break;
                case 1: answer = table->WriteByte(stream, count); break;
                case 2: answer = table->ReadInto(stream, buffer, count); break;
                case 3: answer = table->ReadByte(stream); break;
                case 4: answer = table->Seek(stream, a, (int)b); break;
                case 5: answer = table->SetLength(stream, a); break;
                case 6: answer = table->Flush(stream); break;
                case 7:
                    if (a != 0) FailBeforeClose();
                    table->Close(stream);
                    answer = 0;
                    break;
                case 8: answer = table->Readable(stream); break;
                case 9: answer = table->Writable(stream); break;
                case 10: answer = table->Seekable(stream); break;
                case 11: answer = table->Tell(stream); break;
                case 12: answer = table->Length(stream); break;
            }
        }
        if (result != null) *result = answer;
        return answer;
    }

    // As .NET closes a stream in a finally block while an exception is on its
    // way out: the exception is delivered (and pending) before close runs.
    static void FailBeforeClose()
    {
        using var call = new Call(PythonStreamDriver.Adapter, "Dispose");
        call.Fail(new InvalidOperationException("The operation failed before the stream was closed."));
    }

    // Stream.Write of `length` bytes into the Python stream, `chunk` bytes (0:
    // the .NET default) per callback; the count written, or -1 after throwing.
    [UnmanagedCallersOnly]
    public static long refhost_pystream_write(nint stream, byte* data, long length, int chunk)
    {
        using var call = new Call(PythonStreamDriver.Adapter, "Write", Arg.Int("count", length), Arg.Int("chunk", chunk));
        try
        {
            call.ThrowIfScripted();
            StreamCallbacks* table = PythonStreamDriver.Required();
            Call.NotNull(data, "buffer");
            return PythonStreamDriver.WriteAll(table, stream, data, length, PythonStreamDriver.ChunkOf(chunk));
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // Reads the Python stream to its end (or `capacity` bytes) into
    // `destination`; the count read, or -1 after throwing.
    [UnmanagedCallersOnly]
    public static long refhost_pystream_read(nint stream, byte* destination, long capacity, int chunk)
    {
        using var call = new Call(PythonStreamDriver.Adapter, "Read", Arg.Int("capacity", capacity), Arg.Int("chunk", chunk));
        try
        {
            call.ThrowIfScripted();
            StreamCallbacks* table = PythonStreamDriver.Required();
            Call.NotNull(destination, "buffer");
            return PythonStreamDriver.ReadAll(table, stream, destination, capacity, PythonStreamDriver.ChunkOf(chunk));
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // The memory stream a copy goes from or to (whether open or closed, as
    // the copy reaches its bytes directly).
    static MemoryStreamState MemoryStreamOf(Call call, ulong h) =>
        MemoryStreamState.Of(call.Object(h)) ?? throw new InvalidCastException("The object is not a memory stream.");

    // memory_stream.CopyTo(python_stream): the bytes from the memory stream's
    // position to its end; the count copied, or -1 after throwing.
    [UnmanagedCallersOnly]
    public static long refhost_pystream_copy_from_memory(ulong memoryH, nint stream, int chunk)
    {
        using var call = new Call(PythonStreamDriver.Adapter, "CopyFrom", Arg.Handle("source", memoryH), Arg.Int("chunk", chunk));
        try
        {
            call.ThrowIfScripted();
            StreamCallbacks* table = PythonStreamDriver.Required();
            MemoryStreamState source = MemoryStreamOf(call, memoryH);
            byte[] bytes;
            // Taken whole, so that no lock is held while Python runs.
            lock (source.Sync)
            {
                int size = source.Length;
                bytes = source.Position < size ? source.Bytes[(int)source.Position..].ToArray() : Array.Empty<byte>();
                source.Position = Math.Max(source.Position, size);
            }
            fixed (byte* data = bytes)
                return PythonStreamDriver.WriteAll(table, stream, data, bytes.Length, PythonStreamDriver.ChunkOf(chunk));
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // python_stream.CopyTo(memory_stream): the Python stream to its end,
    // written at the memory stream's position; the count copied, or -1 after
    // throwing.
    [UnmanagedCallersOnly]
    public static long refhost_pystream_copy_to_memory(nint stream, ulong memoryH, int chunk)
    {
        using var call = new Call(PythonStreamDriver.Adapter, "CopyTo", Arg.Handle("destination", memoryH), Arg.Int("chunk", chunk));
        try
        {
            call.ThrowIfScripted();
            StreamCallbacks* table = PythonStreamDriver.Required();
            MemoryStreamState target = MemoryStreamOf(call, memoryH);
            var buffer = new byte[PythonStreamDriver.ChunkOf(chunk)];
            long total = 0;
            for (;;)
            {
                int got;
                fixed (byte* into = buffer) got = PythonStreamDriver.ReadChunk(table, stream, into, buffer.Length);
                if (got == 0) return total;
                target.WriteAtPosition(buffer.AsSpan(0, got));
                total += got;
            }
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // One member of the adapter by name: CanRead, CanWrite, CanSeek (0 or 1),
    // Position, Length (ObjectDisposedException for a closed stream,
    // NotSupportedException for one that cannot seek), Seek (offset a, origin
    // b), SetLength (a), Flush, Close, ReadByte (-1 at the end), WriteByte
    // (a). The result as .NET sees it, or -1 after throwing. An unknown name
    // journals as "Unknown".
    [UnmanagedCallersOnly]
    public static long refhost_pystream_op(nint stream, byte* member, long a, long b)
    {
        string? name = ControlText.Read(member);
        bool found = PythonStreamDriver.TryFind(name, out PythonStreamDriver.Op op);
        using var call = new Call(PythonStreamDriver.Adapter, found ? PythonStreamDriver.NameOf(op) : "Unknown",
                                  Arg.Int("a", a), Arg.Int("b", b));
        try
        {
            call.ThrowIfScripted();
            if (!found) throw new MissingMethodException("No member '" + name + "'.");
            return PythonStreamDriver.Run(PythonStreamDriver.Required(), stream, op, a, b);
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // What .NET sees of the Python stream, as "CanRead=1 CanWrite=0 CanSeek=1
    // Position=3 Length=10" (position and length only when it can seek); null
    // after throwing.
    [UnmanagedCallersOnly]
    public static nint refhost_pystream_describe(nint stream)
    {
        using var call = new Call(PythonStreamDriver.Adapter, "Describe");
        try
        {
            call.ThrowIfScripted();
            StreamCallbacks* table = PythonStreamDriver.Required();
            var text = new StringBuilder();
            bool canSeek = false;
            foreach (var op in DescribedOps)
            {
                if ((op is PythonStreamDriver.Op.Position or PythonStreamDriver.Op.Length) && !canSeek) break;
                long value = PythonStreamDriver.Run(table, stream, op, 0, 0);
                if (op == PythonStreamDriver.Op.CanSeek) canSeek = value == 1;
                if (text.Length > 0) text.Append(' ');
                text.Append(PythonStreamDriver.NameOf(op)).Append('=').Append(value);
            }
            return ControlText.Hand(text.ToString());
        }
        catch (Exception e) { call.Fail(e); return ControlText.Hand(null); }
    }

    static readonly PythonStreamDriver.Op[] DescribedOps =
    {
        PythonStreamDriver.Op.CanRead, PythonStreamDriver.Op.CanWrite, PythonStreamDriver.Op.CanSeek,
        PythonStreamDriver.Op.Position, PythonStreamDriver.Op.Length,
    };
}
