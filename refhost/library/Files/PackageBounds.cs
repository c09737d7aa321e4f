// Zip packages read within ReadLimits. Every part is inflated once through a
// counting stream before the Open XML SDK sees the package, so a part that
// inflates past PartBytes, or a package whose parts together pass
// PackageBytes, fails as soon as the read gets there: a zip bomb costs no
// more than the bounds, in time, and no more than a buffer in memory. A part
// that is XML is read on the way by an XmlReader, which does not recurse, and
// one that nests elements deeper than MaxDepth is refused there, before any
// parser that builds a tree (and recurses over it) sees it. The SDK then
// opens the checked package, with its own bound on the characters of a part.
// The bounds are absolute, so that no package a save writes within them
// (SavedBounds) is refused, however well it compresses.
using System;
using System.IO;
using System.IO.Compression;
using System.Xml;
using DocumentFormat.OpenXml.Packaging;

namespace Varnox.Refhost;

static class PackageBounds
{
    // The package (a stream that seeks) as a document, once its parts are checked.
    public static SpreadsheetDocument Open(Stream package, bool editable)
    {
        Check(package);
        return SpreadsheetDocument.Open(package, editable, new OpenSettings { MaxCharactersInPart = ReadLimits.PartBytes });
    }

    public static void Check(Stream package)
    {
        long inflated = 0;
        using (var zip = new ZipArchive(package, ZipArchiveMode.Read, leaveOpen: true))
        {
            var buffer = new byte[81920];
            foreach (ZipArchiveEntry entry in zip.Entries)
            {
                using Stream part = OpenPart(entry, ReadLimits.PackageBytes - inflated, count => inflated += count);
                ScanXml(part, entry.FullName);
                while (part.Read(buffer, 0, buffer.Length) > 0) { }
            }
        }
        package.Position = 0;
    }

    static readonly XmlReaderSettings Scanning = new()
    {
        IgnoreComments = true, IgnoreWhitespace = true, IgnoreProcessingInstructions = true, CloseInput = false,
        DtdProcessing = DtdProcessing.Prohibit, XmlResolver = null,
    };

    // Reads the part as XML when it starts as XML (a byte order mark, blanks,
    // then '<'), refusing nesting deeper than MaxDepth. A part that turns out
    // no XML further on is read no further as XML: the SDK says what it
    // makes of it, if it reads it at all.
    static void ScanXml(Stream part, string name)
    {
        Stream whole = Sources.Peek(part, 64, out byte[] head);
        if (!StartsAsXml(head)) return;
        using XmlReader reader = XmlReader.Create(whole, Scanning);
        try
        {
            while (reader.Read())
                if (reader.NodeType == XmlNodeType.Element && reader.Depth >= ReadLimits.MaxDepth)
                    throw new InvalidDataException(
                        $"The part '{name}' nests elements more than {ReadLimits.MaxDepth} deep, the most read.");
        }
        catch (XmlException)
        {
        }
    }

    static bool StartsAsXml(byte[] head)
    {
        int i = head.AsSpan().StartsWith(new byte[] { 0xEF, 0xBB, 0xBF }) ? 3 : 0;
        if (head.AsSpan().StartsWith(new byte[] { 0xFF, 0xFE }) || head.AsSpan().StartsWith(new byte[] { 0xFE, 0xFF }))
            return true;  // UTF-16: the reader tells
        while (i < head.Length && head[i] is (byte)' ' or (byte)'\t' or (byte)'\r' or (byte)'\n') ++i;
        return i < head.Length && head[i] == '<';
    }

    // The entry's content, read within the part bounds and within the
    // `packageLeft` bytes the package still allows; `inflated` hears of the
    // bytes of every read.
    public static Stream OpenPart(ZipArchiveEntry entry, long packageLeft = ReadLimits.PackageBytes,
                                  Action<long>? inflated = null)
    {
        string name = entry.FullName;
        long compressed = entry.CompressedLength, last = 0;
        return new CheckedStream(entry.Open(), count =>
        {
            inflated?.Invoke(count - last);
            last = count;
            // The message names the bound that refuses the part; a part that
            // inflates more than PartRatio times its compressed size is also
            // called what it is. The ratio alone refuses nothing: a part of one
            // long repeated text, which a writer may well make, inflates by a
            // thousand times and is read.
            if (count > ReadLimits.PartBytes)
                throw new InvalidDataException($"The part '{name}' inflates to more than {ReadLimits.Text(ReadLimits.PartBytes)}, the most read of one part" +
                    (count > ReadLimits.PartRatio * compressed ? $", and to more than {ReadLimits.PartRatio} times its compressed size." : "."));
            if (count > packageLeft)
                throw new InvalidDataException($"The parts of the package inflate to more than {ReadLimits.Text(ReadLimits.PackageBytes)}, the most read of one package.");
        });
    }
}
