// .NET's side of a Python file object: the Stream that a .NET library method
// taking a Stream would be handed, driving the module's stream callbacks
// (group 8 of the static table). Transfers go in chunks and go on after a
// partial transfer, as Stream.Write and Stream.CopyTo must; every callback is
// followed by a look for a pending Python error, which becomes the .NET
// exception of the member.
//
// The Python object is borrowed from the caller for the whole member: no
// reference is taken or dropped here.
using System;
using System.IO;
using Varnox.Bindrel.Interop;

namespace Varnox.Refhost;

static unsafe class PythonStreamDriver
{
    // The .NET Stream that stands for a Python file object; the driving
    // controls journal as members of it.
    public const string Adapter = "Varnox.Bindrel.Interop.PythonStream";

    // Stream.CopyTo's buffer size, used when no chunk size is given.
    const int DefaultChunk = 81920;

    public static int ChunkOf(int chunk) => chunk > 0 ? chunk : DefaultChunk;

    // The stream callbacks the module handed over; null before.
    public static StreamCallbacks* Table
    {
        get
        {
            StaticCallbacks* statics = Callbacks.Statics;
            return statics == null ? null : statics->Streams;
        }
    }

    public static StreamCallbacks* Required()
    {
        StreamCallbacks* table = Table;
        if (table == null) throw new InvalidOperationException("The stream callbacks are not set.");
        return table;
    }

    // A count the Python stream reported must lie within the transfer asked for.
    static void CheckCount(long count, long requested)
    {
        if (count < 0 || count > requested)
            throw new IOException($"The Python stream reported {count} bytes for a transfer of {requested}.");
    }

    // One write callback; the count the Python stream took.
    public static int WriteChunk(StreamCallbacks* table, nint stream, byte* data, int count)
    {
        int written = table->Write(stream, data, count);
        PythonErrors.ThrowIfPending();
        CheckCount(written, count);
        return written;
    }

    // One readinto callback; the count the Python stream gave (0 at its end).
    public static int ReadChunk(StreamCallbacks* table, nint stream, byte* into, int count)
    {
        int got = table->ReadInto(stream, into, count);
        PythonErrors.ThrowIfPending();
        CheckCount(got, count);
        return got;
    }

    // Writes all bytes, `chunk` at a time (one write even for no bytes); the
    // count written. A stream that takes nothing of a non-empty chunk would
    // never finish, so that is an error.
    public static long WriteAll(StreamCallbacks* table, nint stream, byte* data, long length, int chunk)
    {
        long done = 0;
        do
        {
            int n = (int)Math.Min(length - done, chunk);
            int written = WriteChunk(table, stream, data + done, n);
            if (written == 0 && n > 0) throw new IOException("The Python stream accepted no bytes.");
            done += written;
        } while (done < length);
        return done;
    }

    // Reads until the end of the data or until `capacity` bytes; the count read.
    public static long ReadAll(StreamCallbacks* table, nint stream, byte* into, long capacity, int chunk)
    {
        long done = 0;
        while (done < capacity)
        {
            int got = ReadChunk(table, stream, into + done, (int)Math.Min(capacity - done, chunk));
            if (got == 0) break;
            done += got;
        }
        return done;
    }

    // The members of the adapter that map onto one callback each.
    public enum Op { CanRead, CanWrite, CanSeek, Position, Length, Seek, SetLength, Flush, Close, ReadByte, WriteByte }

    // Member names, in the order of Op.
    static readonly string[] OpNames =
    {
        "CanRead", "CanWrite", "CanSeek", "Position", "Length", "Seek", "SetLength", "Flush", "Close", "ReadByte",
        "WriteByte",
    };

    public static string NameOf(Op op) => OpNames[(int)op];

    // The member of that exact name.
    public static bool TryFind(string? member, out Op op)
    {
        int index = member is null ? -1 : Array.IndexOf(OpNames, member);
        op = (Op)Math.Max(index, 0);
        return index >= 0;
    }

    // Runs the member's callback: Seek takes offset a and origin b, SetLength
    // length a, WriteByte the byte a. The result as .NET reads it: the length
    // callback answers -3 for a closed stream and -2 for one that cannot
    // seek, which .NET throws as it would for its own streams.
    public static long Run(StreamCallbacks* table, nint stream, Op op, long a, long b)
    {
        long result = 0;
        switch (op)
        {
            case Op.CanRead: result = table->Readable(stream); break;
            case Op.CanWrite: result = table->Writable(stream); break;
            case Op.CanSeek: result = table->Seekable(stream); break;
            case Op.Position: result = table->Tell(stream); break;
            case Op.Length: result = table->Length(stream); break;
            case Op.Seek: result = table->Seek(stream, a, (int)b); break;
            case Op.SetLength: result = table->SetLength(stream, a); break;
            case Op.Flush: result = table->Flush(stream); break;
            case Op.Close: table->Close(stream); break;
            case Op.ReadByte: result = table->ReadByte(stream); break;
            case Op.WriteByte: result = table->WriteByte(stream, (int)a); break;
        }
        PythonErrors.ThrowIfPending();
        if (op == Op.Length && result == -3) throw new ObjectDisposedException(null, "Cannot access a closed Stream.");
        if (op == Op.Length && result == -2) throw new NotSupportedException("Stream does not support seeking.");
        return result;
    }
}
