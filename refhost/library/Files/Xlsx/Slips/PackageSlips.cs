// The slips of other writers that the spreadsheet application and careful
// readers forgive in a package, mended before the packaging layer reads it:
// each rule is a file of this folder, run in order over the package's
// entries, content types and relationships (PackageDraft). Where no rule
// finds a slip the package is read as it is and costs nothing more than
// the reading of its small parts; where one does, the reader reads a copy
// as the rules left it. The package's bounds are checked before (every
// entry read here has passed them) and the copy is held to the same bounds
// after. What no careful reader opens stays refused: duplicate entries, a
// package that is no zip, XML that is not well formed, DTDs.
using System;
using System.IO;
using System.IO.Compression;

namespace Varnox.Refhost;

static class PackageSlips
{
    // A copy of the package (a stream that seeks, from its start) with its
    // slips mended, from its start; null where it has none.
    public static MemoryStream? Mended(Stream package)
    {
        MemoryStream? copy = null;
        try
        {
            using (var zip = new ZipArchive(package, ZipArchiveMode.Read, leaveOpen: true))
            {
                ForeignFormats.CheckOpenDocument(zip, package.Length);
                PackageDraft draft = PackageDraft.Of(zip);
                BackslashNames.Apply(draft);
                draft.Parse();
                PartNameCase.Apply(draft);
                IncompleteRelationships.Apply(draft);
                PrefixedContentTypes.Apply(draft);
                UntypedParts.Apply(draft);
                if (draft.Changed)
                {
                    copy = new MemoryStream();
                    draft.Write(copy);
                    copy.Position = 0;
                }
            }
            package.Position = 0;
            return copy;
        }
        catch
        {
            copy?.Dispose();
            throw;
        }
    }
}
