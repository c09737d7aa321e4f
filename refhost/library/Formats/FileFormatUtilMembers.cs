// The static members of Varnox.Tabrix.FileFormatUtil: the format of a file
// or stream, told by its content (FormatDetection), and the conversions
// between file formats, load formats, save formats and extensions, all from
// FormatTable. A format the table does not know converts to UNKNOWN; a
// format without a kind of file (AUTO, UNKNOWN) has no extension.
using System;
using System.IO;

namespace Varnox.Refhost;

static class FileFormatUtilMembers
{
    const string T = "Varnox.Tabrix.FileFormatUtil";
    const string InfoType = "Varnox.Tabrix.FileFormatInfo";

    public static void Register()
    {
        Behaviours.Add(T, inv => Detect(Sources.Open(inv, 0, "stream")),
                       "call_000_DetectFileFormat", "call_001_DetectFileFormat");
        Behaviours.Add(T, inv => Detect(Sources.OpenFile(Text(inv, "file_path"))),
                       "call_002_DetectFileFormat", "call_003_DetectFileFormat");

        Behaviours.Add(T, "call_000_FileFormatToSaveFormat", inv => SaveFormat(FormatTable.OfFileFormat(inv.IntArg(0))));
        Behaviours.Add(T, "call_000_ExtensionToSaveFormat", inv => SaveFormat(FormatTable.OfExtension(Text(inv, "extension"))));
        Behaviours.Add(T, "call_000_IsTemplateFormat", inv =>
            Behaviours.Bool(FormatTable.OfExtension(Text(inv, "extension"))?.Template ?? false));
        Behaviours.Add(T, "call_000_LoadFormatToExtension", inv =>
            Behaviours.Str(FormatTable.ExtensionOf(FormatTable.OfLoadFormat(inv.IntArg(0)), $"LoadFormat {inv.IntArg(0)}")));
        Behaviours.Add(T, "call_000_LoadFormatToSaveFormat", inv => SaveFormat(FormatTable.OfLoadFormat(inv.IntArg(0))));
        Behaviours.Add(T, "call_000_SaveFormatToExtension", inv =>
            Behaviours.Str(FormatTable.ExtensionOf(FormatTable.OfSaveFormat(inv.IntArg(0)), $"SaveFormat {inv.IntArg(0)}")));
        Behaviours.Add(T, "call_000_SaveFormatToLoadFormat", inv =>
            Behaviours.Enum(FormatTable.OfSaveFormat(inv.IntArg(0))?.LoadFormat ?? FormatTable.Unknown));
    }

    static string Text(Invocation inv, string parameter) => inv.TextArg(0) ?? throw new ArgumentNullException(parameter);

    static Stored SaveFormat(FormatRow? row) => Behaviours.Enum(row?.SaveFormat ?? FormatTable.Unknown);

    // The files this library writes are not encrypted, so a password changes
    // nothing.
    static Stored Detect(Stream input)
    {
        using (input)
        {
            int fileFormat = FormatDetection.FileFormatOf(input);
            var info = new RefObject(InfoType, false);
            Worksheets.Put(info, "FileFormatType", Behaviours.Enum(fileFormat));
            Worksheets.Put(info, "LoadFormat", Behaviours.Enum(FormatTable.OfFileFormat(fileFormat)?.LoadFormat ?? FormatTable.Unknown));
            Worksheets.Put(info, "IsEncrypted", Behaviours.Bool(false));
            Worksheets.Put(info, "IsProtectedByRMS", Behaviours.Bool(false));
            return Behaviours.Object(info);
        }
    }
}
