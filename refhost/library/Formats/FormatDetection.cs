// What kind of file some bytes are, as far as this library can tell: an
// OOXML spreadsheet package by the content type of its workbook part (XLSX,
// XLSM, XLTX, XLTM, XLAM), else text (no NUL or other control characters
// but tabs, line breaks and form feeds; any byte order mark) as TSV when its
// first line holds a tab and as CSV otherwise. Everything else, an empty
// file and a zip package without a workbook among it, is UNKNOWN. Only what
// tells the format is read: the start of a text, and of a package its
// directory and its content types (a package that cannot seek is copied).
using System;
using System.IO;
using System.IO.Compression;
using System.Text;

namespace Varnox.Refhost;

public static class FormatDetection
{
    const int Csv = 1, Tsv = 11;

    // The part content types of the workbook of each OOXML package format.
    static readonly (string ContentType, int FileFormat)[] Packages =
    [
        ("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", 6),
        ("application/vnd.ms-excel.sheet.macroEnabled.main+xml", 7),
        ("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml", 8),
        ("application/vnd.ms-excel.template.macroEnabled.main+xml", 9),
        ("application/vnd.ms-excel.addin.macroEnabled.main+xml", 10),
    ];

    // How much of a text is looked at.
    const int Sample = 64 * 1024;

    public static bool IsZip(ReadOnlySpan<byte> data) =>
        data.Length >= 4 && data[0] == 'P' && data[1] == 'K' && data[2] == 3 && data[3] == 4;

    // The FileFormatType of the source.
    public static int FileFormatOf(Stream source)
    {
        Stream whole = Sources.Peek(source, Sample, out byte[] data);
        if (data.Length == 0) return FormatTable.Unknown;
        if (IsZip(data))
        {
            using Stream package = Sources.Seekable(whole);
            return PackageFormat(package);
        }
        return TextOf(data) is string text ? (FirstLine(text).Contains('\t') ? Tsv : Csv) : FormatTable.Unknown;
    }

    static int PackageFormat(Stream package)
    {
        try
        {
            using var zip = new ZipArchive(package, ZipArchiveMode.Read, leaveOpen: true);
            ZipArchiveEntry? types = zip.GetEntry("[Content_Types].xml");
            if (types is null) return FormatTable.Unknown;
            using var reader = new StreamReader(PackageBounds.OpenPart(types, package.Length));
            string content = reader.ReadToEnd();
            foreach ((string contentType, int format) in Packages)
                if (content.Contains('"' + contentType + '"', StringComparison.Ordinal)) return format;
            return FormatTable.Unknown;
        }
        catch (Exception e) when (e is InvalidDataException or PackageRefused)
        {
            return FormatTable.Unknown;  // a damaged package, or content types past the bounds
        }
    }

    // The start of the bytes as text, or null when they are no text.
    static string? TextOf(byte[] data)
    {
        Encoding encoding = Encoding.UTF8;
        int skip = 0;
        if (data.AsSpan().StartsWith(new byte[] { 0xFF, 0xFE })) (encoding, skip) = (Encoding.Unicode, 2);
        else if (data.AsSpan().StartsWith(new byte[] { 0xFE, 0xFF })) (encoding, skip) = (Encoding.BigEndianUnicode, 2);
        else if (data.AsSpan().StartsWith(new byte[] { 0xEF, 0xBB, 0xBF })) skip = 3;
        string text = encoding.GetString(data, skip, Math.Min(data.Length - skip, Sample));
        foreach (char ch in text)
            if (ch < ' ' && ch is not ('\t' or '\r' or '\n' or '\f')) return null;
        return text;
    }

    static string FirstLine(string text)
    {
        int end = text.IndexOfAny(['\r', '\n']);
        return end < 0 ? text : text[..end];
    }
}
