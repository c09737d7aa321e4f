// Workbook metadata: the document properties of an XLSX file read without
// opening its workbook, into the metadata's own two collections, and saved
// as a copy of that file whose property parts hold them. The file's bytes
// are read whole when the metadata is made; no file object is kept past the
// call. Metadata options report the metadata type they were made with, as
// every constructor keeps an argument its class reports.
using System.IO;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class WorkbookMetadataMembers
{
    const string MetadataType = "Varnox.Tabrix.Metadata.WorkbookMetadata";

    // The package each metadata object was read from.
    static readonly ConditionalWeakTable<RefObject, MemoryStream> Packages = new();

    internal static void Register()
    {
        Behaviours.Add(MetadataType, Open, "ctor_000_WorkbookMetadata", "ctor_001_WorkbookMetadata");
        Behaviours.Add(MetadataType, Save, "call_000_Save", "call_001_Save");
    }

    static Stored Open(Invocation inv)
    {
        MemoryStream package = ArgumentStreams.ReadAll(inv, 0, "file_name");
        DocumentInfo info = XlsxDocumentProperties.Read(package);
        var metadata = new RefObject(MetadataType, false);
        Owned.Put(metadata, "Options", inv.Args.Value(1));
        WorkbookDocumentInfo.Restore(metadata, info);
        Packages.AddOrUpdate(metadata, package);
        return Behaviours.Object(metadata);
    }

    static Stored? Save(Invocation inv)
    {
        MemoryStream package = Packages.TryGetValue(inv.This(), out var p) ? p
            : throw new System.InvalidOperationException("The metadata was read from no file.");
        using MemoryStream saved = XlsxDocumentProperties.Replaced(package, WorkbookDocumentInfo.Of(inv.This()));
        SavedBounds.Check(saved, package: true);
        ArgumentStreams.WriteAll(inv, 0, saved, "file_name");
        return null;
    }
}
