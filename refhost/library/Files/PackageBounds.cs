// Zip packages read within ReadLimits. Every part is inflated once through a
// counting stream before the Open XML SDK sees the package, so a part that
// inflates past PartBytes, or a package whose parts together pass
// PackageBytes, fails as soon as the read gets there: a zip bomb costs no
// more than the bounds, in time, and no more than a buffer in memory. The
// SDK then opens the checked package, with its own bound on the characters
// of a part. The bounds are absolute, so that no package a save writes
// within them (SavedBounds) is refused, however well it compresses.
using System.IO;
using System.IO.Compression;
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
                using Stream part = OpenPart(entry, ReadLimits.PackageBytes - inflated);
                int got;
                while ((got = part.Read(buffer, 0, buffer.Length)) > 0) inflated += got;
            }
        }
        package.Position = 0;
    }

    // The entry's content, read within the part bounds and within the
    // `packageLeft` bytes the package still allows.
    public static Stream OpenPart(ZipArchiveEntry entry, long packageLeft = ReadLimits.PackageBytes)
    {
        string name = entry.FullName;
        long compressed = entry.CompressedLength;
        return new CheckedStream(entry.Open(), count =>
        {
            // A part past the bound that inflates more than PartRatio times its
            // compressed size is named for what it is. The ratio alone refuses
            // nothing: a part of one long repeated text, which a writer may
            // well make, inflates by a thousand times and is read.
            if (count > ReadLimits.PartBytes)
                throw new InvalidDataException(count > ReadLimits.PartRatio * compressed
                    ? $"The part '{name}' inflates to more than {ReadLimits.PartRatio} times its compressed size."
                    : $"The part '{name}' inflates to more than {ReadLimits.Text(ReadLimits.PartBytes)}, the most read of one part.");
            if (count > packageLeft)
                throw new InvalidDataException($"The parts of the package inflate to more than {ReadLimits.Text(ReadLimits.PackageBytes)}, the most read of one package.");
        });
    }
}
