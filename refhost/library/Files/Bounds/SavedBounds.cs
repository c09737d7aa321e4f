// What a save writes stays within the bounds the file layer reads
// (ReadLimits), so that every file the library writes opens again: a file
// larger than a source may be, or a package the reader would refuse, is
// refused with NotSupportedException before anything is written. The package
// is read as the reader reads it (PackageBounds.Check), so a save refuses
// exactly what the reader would.
using System;
using System.IO;

namespace Varnox.Refhost;

static class SavedBounds
{
    // Refuses the file, whole in `bytes`; `package` when it is a zip package.
    public static void Check(MemoryStream bytes, bool package)
    {
        if (bytes.Length > ReadLimits.SourceBytes) throw TooLarge();
        if (!package) return;
        long position = bytes.Position;
        bytes.Position = 0;
        try
        {
            PackageBounds.Check(bytes);
        }
        catch (PackageRefused refused)
        {
            throw Refused($"its part '{refused.Part}' {refused.What}");
        }
        bytes.Position = position;
    }

    // A text file past the source bound, refused before it is made whole.
    public static NotSupportedException TooLarge() =>
        Refused($"it takes more than {ReadLimits.Text(ReadLimits.SourceBytes)}, the most read of a file or stream");

    static NotSupportedException Refused(string why) =>
        new($"The workbook cannot be saved as a file that opens again: {why}.");
}
