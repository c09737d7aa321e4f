// The files and streams the file layer reads, opened within ReadLimits. A
// path opens as a regular file of at most SourceBytes, read where it lies; a
// stream argument is read as it streams and fails once it has given more
// than SourceBytes. Only what must seek (a zip package) is copied into
// memory, and only from a stream that cannot seek itself.
using System;
using System.IO;

namespace Varnox.Refhost;

static class Sources
{
    // The file or stream argument at `index`.
    public static Stream Open(Invocation inv, int index, string fileParameter)
    {
        Stored source = inv.Args.Value(index);
        if (source.Kind != StoredKind.Stream) return OpenFile(inv.TextArg(index) ?? throw new ArgumentNullException(fileParameter));
        return new CheckedStream(ArgumentStreams.Open(source, "stream"), count =>
        {
            if (count > ReadLimits.SourceBytes)
                throw new IOException($"The stream gives more than {ReadLimits.Text(ReadLimits.SourceBytes)}, the most read of a file or stream.");
        });
    }

    public static FileStream OpenFile(string path)
    {
        FileStream file = RegularFiles.OpenRead(path);
        if (file.Length <= ReadLimits.SourceBytes) return file;
        file.Dispose();
        throw new IOException($"The file '{path}' holds more than {ReadLimits.Text(ReadLimits.SourceBytes)}, the most read of a file or stream.");
    }

    // The first `count` bytes of the source (fewer at its end), and a stream
    // of the whole source: the source itself moved back to its start when it
    // seeks, else one that gives those bytes again first.
    public static Stream Peek(Stream source, int count, out byte[] head)
    {
        head = new byte[count];
        head = head[..source.ReadAtLeast(head, count, throwOnEndOfStream: false)];
        if (source.CanSeek)
        {
            source.Position = 0;
            return source;
        }
        return new CheckedStream(source, _ => { }, head);
    }

    // The source as a stream that seeks: itself, or a copy in memory.
    public static Stream Seekable(Stream source) => source.CanSeek ? source : Copy(source);

    public static MemoryStream Copy(Stream source)
    {
        var bytes = new MemoryStream();
        source.CopyTo(bytes);
        bytes.Position = 0;
        return bytes;
    }
}
