// What a save writes stays within the bounds the file layer reads
// (ReadLimits), so that every file the library writes opens again: a file
// larger than a source may be, a zip part that inflates past the bound of
// one part, or parts that together pass the bound of a package, are refused
// with NotSupportedException before anything is written. The sizes come from
// the package's directory: nothing is inflated.
using System;
using System.IO;
using System.IO.Compression;

namespace Varnox.Refhost;

static class SavedBounds
{
    // Refuses the file, whole in `bytes`; `package` when it is a zip package.
    public static void Check(MemoryStream bytes, bool package)
    {
        if (bytes.Length > ReadLimits.SourceBytes)
            throw Refused($"it takes more than {ReadLimits.Text(ReadLimits.SourceBytes)}, the most read of a file or stream");
        if (!package) return;
        long position = bytes.Position, inflated = 0;
        bytes.Position = 0;
        using (var zip = new ZipArchive(bytes, ZipArchiveMode.Read, leaveOpen: true))
            foreach (ZipArchiveEntry entry in zip.Entries)
            {
                if (entry.Length > ReadLimits.PartBytes)
                    throw Refused($"its part '{entry.FullName}' inflates to more than {ReadLimits.Text(ReadLimits.PartBytes)}, the most read of one part");
                inflated += entry.Length;
            }
        if (inflated > ReadLimits.PackageBytes)
            throw Refused($"its parts inflate to more than {ReadLimits.Text(ReadLimits.PackageBytes)}, the most read of one package");
        bytes.Position = position;
    }

    static NotSupportedException Refused(string why) =>
        new($"The workbook cannot be saved as a file that opens again: {why}.");
}
