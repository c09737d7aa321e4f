// Zip packages read within ReadLimits. Every part is inflated once through a
// counting stream before the Open XML SDK sees the package, and a part that
// is XML is read on the way by an XmlReader, which does not recurse and
// keeps nothing: what the parts inflate to together, and the elements they
// hold together, are bounded for the package's size (ReadLimits), and a part
// that nests elements deeper than MaxDepth is refused there, before any
// parser that builds a tree (and recurses over it) sees it. A zip bomb thus
// costs no more than the bounds in time, and a buffer in memory; the
// refusal names the part being read and the bound it passes. The SDK then
// opens the checked package. A save runs the same check over the package it
// made (SavedBounds), so that whatever it writes opens again.
using System;
using System.IO;
using System.IO.Compression;
using System.Xml;
using DocumentFormat.OpenXml.Packaging;

namespace Varnox.Refhost;

// A package refused: the part whose reading passed a bound, or that holds
// what cannot be read (PartValues), and what it does.
sealed class PackageRefused : IOException
{
    public PackageRefused(string part, string what) : base($"The part '{part}' {what}.") => (Part, What) = (part, what);

    public string Part { get; }

    public string What { get; }
}

static class PackageBounds
{
    // The package (a stream that seeks) as a document, once its parts are checked.
    public static SpreadsheetDocument Open(Stream package, bool editable)
    {
        Check(package);
        return Opened(package, editable);
    }

    // The package as a document, its parts checked already.
    public static SpreadsheetDocument Opened(Stream package, bool editable) =>
        SpreadsheetDocument.Open(package, editable, new OpenSettings { MaxCharactersInPart = ReadLimits.MostInflated });

    // Reads every part of the package, from its start, within the bounds of
    // its size (or of the size of the package it was made of, for a copy
    // read in its place); PackageRefused names the part that passes one.
    public static void Check(Stream package, long? boundsOfSize = null)
    {
        long size = boundsOfSize ?? package.Length;
        var read = new Counts(ReadLimits.InflatedBytes(size), ReadLimits.Elements(size), size);
        using (var zip = new ZipArchive(package, ZipArchiveMode.Read, leaveOpen: true))
        {
            var buffer = new byte[81920];
            foreach (ZipArchiveEntry entry in zip.Entries)
            {
                using Stream part = OpenPart(entry, read);
                ScanXml(part, entry.FullName, read);
                while (part.Read(buffer, 0, buffer.Length) > 0) { }
            }
        }
        package.Position = 0;
    }

    // What the parts read so far inflated to and hold, and the most they may.
    sealed class Counts(long mostBytes, long mostElements, long packageSize)
    {
        public readonly long MostBytes = mostBytes, MostElements = mostElements, PackageSize = packageSize;
        public long Bytes, Elements;
    }

    static readonly XmlReaderSettings Scanning = new()
    {
        IgnoreComments = true, IgnoreWhitespace = true, IgnoreProcessingInstructions = true, CloseInput = false,
        DtdProcessing = DtdProcessing.Prohibit, XmlResolver = null,
    };

    // Reads the part as XML when it starts as XML (a byte order mark, blanks,
    // then '<'), counting its elements and refusing nesting deeper than
    // MaxDepth. A part that turns out no XML further on is read no further
    // as XML: the SDK says what it makes of it, if it reads it at all.
    static void ScanXml(Stream part, string name, Counts read)
    {
        Stream whole = Sources.Peek(part, 64, out byte[] head);
        if (!StartsAsXml(head)) return;
        using XmlReader reader = XmlReader.Create(whole, Scanning);
        try
        {
            while (reader.Read())
            {
                if (reader.NodeType != XmlNodeType.Element) continue;
                if (reader.Depth >= ReadLimits.MaxDepth)
                    throw new PackageRefused(name, $"nests elements more than {ReadLimits.MaxDepth} deep, the most read");
                if (++read.Elements > read.MostElements)
                    throw new PackageRefused(name, $"brings the elements of the package past {Count(read.MostElements)}, " +
                        $"the most read of a package of {ReadLimits.Text(read.PackageSize)} ({Count(ReadLimits.ElementGrace)} " +
                        $"and {ReadLimits.ElementsPerByte} more for each of its bytes)");
            }
        }
        catch (XmlException)
        {
        }
    }

    static string Count(long count) => count.ToString("N0", System.Globalization.CultureInfo.InvariantCulture);

    static bool StartsAsXml(byte[] head)
    {
        if (head.AsSpan().StartsWith(new byte[] { 0xFF, 0xFE }) || head.AsSpan().StartsWith(new byte[] { 0xFE, 0xFF }))
            return true;  // UTF-16: the reader tells
        int i = head.AsSpan().StartsWith(new byte[] { 0xEF, 0xBB, 0xBF }) ? 3 : 0;
        while (i < head.Length && head[i] is (byte)' ' or (byte)'\t' or (byte)'\r' or (byte)'\n') ++i;
        return i < head.Length && head[i] == '<';
    }

    // The entry's content, inflated within what the package may still
    // inflate to.
    static Stream OpenPart(ZipArchiveEntry entry, Counts read)
    {
        string name = entry.FullName;
        long last = 0;
        return new CheckedStream(entry.Open(), count =>
        {
            read.Bytes += count - last;
            last = count;
            if (read.Bytes > read.MostBytes)
                throw new PackageRefused(name, $"inflates the package past {ReadLimits.Text(read.MostBytes)}, the most read of " +
                    $"a package of {ReadLimits.Text(read.PackageSize)} ({ReadLimits.Text(ReadLimits.InflateGrace)} and " +
                    $"{ReadLimits.InflatePerByte} times its size more, at most {ReadLimits.Text(ReadLimits.MostInflated)})");
        });
    }

    // One part of a package read on its own (format detection reads the
    // content types), within what a package of its size may inflate to.
    public static Stream OpenPart(ZipArchiveEntry entry, long packageSize) =>
        OpenPart(entry, new Counts(ReadLimits.InflatedBytes(packageSize), ReadLimits.Elements(packageSize), packageSize));
}
