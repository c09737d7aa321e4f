// Files that are no XLSX package though their name or the format asked for
// says so, refused saying what they are, where the zip reader would say only
// that it found no zip, or the packaging layer that it found no workbook:
// an OLE compound file (a workbook encrypted with a password to open, a
// legacy .xls workbook, another document of the older office formats) and
// an OpenDocument spreadsheet.
using System;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Text;

namespace Varnox.Refhost;

static class ForeignFormats
{
    const string OpenDocumentSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";

    // Refuses a compound file (a stream that seeks, from its start), which it leaves at its start.
    public static void CheckCompound(Stream file)
    {
        Sources.Peek(file, 8, out byte[] head);
        if (!CompoundDirectory.IsCompound(head)) return;
        var names = CompoundDirectory.Names(file);
        file.Position = 0;
        if (names.Contains("EncryptedPackage") && names.Contains("EncryptionInfo"))
            throw new NotSupportedException("The file is an encrypted workbook (a workbook saved with a password to open it), " +
                                            "which this library cannot open.");
        if (names.Contains("Workbook") || names.Contains("Book"))
            throw new NotSupportedException("The file is a legacy .xls workbook, not an XLSX package; this library does not read that format.");
        throw new NotSupportedException("The file is an OLE compound file (as the documents of older office programs are), " +
                                        "not an XLSX package; this library does not read it.");
    }

    // Refuses an OpenDocument package: a zip without content types whose
    // mimetype entry names an OpenDocument spreadsheet.
    public static void CheckOpenDocument(ZipArchive zip, long packageSize)
    {
        if (zip.Entries.Any(e => e.FullName.Equals(PackageDraft.ContentTypesName, StringComparison.OrdinalIgnoreCase)) ||
            zip.GetEntry("mimetype") is not ZipArchiveEntry mimetype)
            return;
        using Stream part = PackageBounds.OpenPart(mimetype, packageSize);
        var head = new byte[OpenDocumentSpreadsheet.Length + 16];
        string type = Encoding.ASCII.GetString(head, 0, part.ReadAtLeast(head, head.Length, throwOnEndOfStream: false)).Trim();
        if (type.StartsWith(OpenDocumentSpreadsheet, StringComparison.Ordinal))
            throw new NotSupportedException("The file is an OpenDocument spreadsheet, not an XLSX package; this library does not read that format.");
    }
}
