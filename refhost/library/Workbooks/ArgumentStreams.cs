// The System.IO.Stream a Stream argument stands for: a Python file object
// lent for the call (driven through the stream callbacks) or a .NET memory
// stream made through the module. Neither seeks: a reader copies what must
// seek (Sources), and the file formats write their bytes out in one go.
using System;
using System.IO;
using Varnox.Bindrel.Interop;

namespace Varnox.Refhost;

static class ArgumentStreams
{
    public static Stream Open(Stored argument, string parameter)
    {
        if (argument.Borrowed != 0) return new PythonFileStream(argument.Borrowed);
        if (argument.Object is RefObject obj && MemoryStreamState.Of(obj) is MemoryStreamState memory)
            return new MemoryStateStream(memory);
        if (argument.Null) throw new ArgumentNullException(parameter);
        throw new NotSupportedException("The stream is neither a Python file object nor a .NET memory stream.");
    }

    // All bytes of the file or stream argument at `index` (within the source bound).
    public static MemoryStream ReadAll(Invocation inv, int index, string fileParameter)
    {
        using Stream input = Sources.Open(inv, index, fileParameter);
        return Sources.Copy(input);
    }

    // Writes the bytes to the file or stream argument at `index`; a file
    // is replaced only once the new one is whole.
    public static void WriteAll(Invocation inv, int index, Stream bytes, string fileParameter)
    {
        Stored target = inv.Args.Value(index);
        if (target.Kind != StoredKind.Stream)
        {
            AtomicFile.Write(inv.TextArg(index) ?? throw new ArgumentNullException(fileParameter), bytes);
            return;
        }
        using Stream output = Open(target, "stream");
        bytes.CopyTo(output);
    }

    internal abstract class ForwardStream : Stream
    {
        public override bool CanSeek => false;
        public override long Length => throw new NotSupportedException("Stream does not support seeking.");
        public override long Position
        {
            get => throw new NotSupportedException("Stream does not support seeking.");
            set => throw new NotSupportedException("Stream does not support seeking.");
        }
        public override long Seek(long offset, SeekOrigin origin) => throw new NotSupportedException("Stream does not support seeking.");
        public override void SetLength(long value) => throw new NotSupportedException("Stream does not support seeking.");
        public override void Flush() { }
    }

    // The Python object is borrowed for the whole member: no reference is
    // taken or dropped, and the file object is neither flushed nor closed
    // (it stays its owner's).
    sealed unsafe class PythonFileStream : ForwardStream
    {
        readonly nint stream;

        public PythonFileStream(nint stream) => this.stream = stream;

        public override bool CanRead => true;
        public override bool CanWrite => true;

        public override int Read(byte[] buffer, int offset, int count)
        {
            ValidateBufferArguments(buffer, offset, count);
            if (count == 0) return 0;
            fixed (byte* into = &buffer[offset])
                return PythonStreamDriver.ReadChunk(PythonStreamDriver.Required(), stream, into, count);
        }

        public override void Write(byte[] buffer, int offset, int count)
        {
            ValidateBufferArguments(buffer, offset, count);
            if (count == 0) return;
            fixed (byte* data = &buffer[offset])
                PythonStreamDriver.WriteAll(PythonStreamDriver.Required(), stream, data, count, PythonStreamDriver.ChunkOf(0));
        }
    }

    sealed unsafe class MemoryStateStream : ForwardStream
    {
        readonly MemoryStreamState state;

        public MemoryStateStream(MemoryStreamState state) => this.state = state;

        public override bool CanRead => state.CanRead;
        public override bool CanWrite => state.CanWrite;

        void Check(bool allowed, string what)
        {
            if (state.Closed) throw new ObjectDisposedException(null, "Cannot access a closed Stream.");
            if (!allowed) throw new NotSupportedException($"Stream does not support {what}.");
        }

        public override int Read(byte[] buffer, int offset, int count)
        {
            ValidateBufferArguments(buffer, offset, count);
            Check(state.CanRead, "reading");
            if (state.MaxRead > 0) count = Math.Min(count, state.MaxRead);
            if (count == 0) return 0;
            fixed (byte* into = &buffer[offset]) return state.ReadAtPosition(into, count);
        }

        public override void Write(byte[] buffer, int offset, int count)
        {
            ValidateBufferArguments(buffer, offset, count);
            Check(state.CanWrite, "writing");
            state.WriteAtPosition(new ReadOnlySpan<byte>(buffer, offset, count));
        }
    }
}
