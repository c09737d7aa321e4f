// A read-only stream over another that first gives the bytes already taken
// from it (`head`), then the rest of it, and hands the count of bytes read
// from it so far to `check` after every read, which throws to end the read
// once a bound is passed. It owns the inner stream.
using System;
using System.IO;

namespace Varnox.Refhost;

sealed class CheckedStream : ArgumentStreams.ForwardStream
{
    readonly Stream inner;
    readonly byte[] head;
    readonly Action<long> check;
    int headRead;
    long count;

    public CheckedStream(Stream inner, Action<long> check, byte[]? head = null)
    {
        this.inner = inner;
        this.check = check;
        this.head = head ?? [];
    }

    public override bool CanRead => true;
    public override bool CanWrite => false;

    public override int Read(byte[] buffer, int offset, int count)
    {
        ValidateBufferArguments(buffer, offset, count);
        if (headRead < head.Length)
        {
            int n = Math.Min(count, head.Length - headRead);
            Array.Copy(head, headRead, buffer, offset, n);
            headRead += n;
            return n;
        }
        int got = inner.Read(buffer, offset, count);
        this.count += got;
        check(this.count);
        return got;
    }

    public override void Write(byte[] buffer, int offset, int count) =>
        throw new NotSupportedException("Stream does not support writing.");

    protected override void Dispose(bool disposing)
    {
        if (disposing) inner.Dispose();
        base.Dispose(disposing);
    }
}
