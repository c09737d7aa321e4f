// The file formats the library names, one row each: the value of the format
// in FileFormatType, LoadFormat and SaveFormat (Unknown where the format has
// no member there), its file-name extension and whether it is a template.
// The three enumerations give some names different values (XLT, OTS, EPUB,
// MARKDOWN, BMP, M_HTML), so every row spells out all three. The converters
// of FileFormatUtil and the extensions of saving and loading all answer from
// this table; where several rows match, the first wins.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

public sealed record FormatRow(int FileFormat, int LoadFormat, int SaveFormat, string? Extension, bool Template = false);

public static class FormatTable
{
    // The value of UNKNOWN in each of the three enumerations.
    public const int Unknown = 255;

    const int No = Unknown;

    public static readonly IReadOnlyList<FormatRow> Rows =
    [
        //  FileFormatType LoadFormat SaveFormat extension
        new(No, 0, 0, null),                       // AUTO: decided by the file
        new(1, 1, 1, ".csv"),                      // CSV
        new(6, 6, 6, ".xlsx"),                     // XLSX
        new(7, 6, 7, ".xlsm"),                     // XLSM
        new(8, 6, 8, ".xltx", Template: true),     // XLTX
        new(9, 6, 9, ".xltm", Template: true),     // XLTM
        new(10, 6, 10, ".xlam"),                   // XLAM
        new(11, 11, 11, ".tsv"),                   // TSV
        new(12, 12, 12, ".html"),                  // HTML
        new(17, 13, 17, ".mht"),                   // M_HTML
        new(14, 14, 14, ".ods"),                   // ODS
        new(55, 31, 31, ".ots", Template: true),   // OTS
        new(5, 5, 5, ".xls"),                      // EXCEL_97_TO_2003
        new(52, 5, 32, ".xlt", Template: true),    // XLT
        new(16, 16, 16, ".xlsb"),                  // XLSB
        new(51, 51, 51, ".xml"),                   // XML
        new(15, 15, 15, ".xml"),                   // SPREADSHEET_ML
        new(56, 56, 56, ".numbers"),               // NUMBERS
        new(59, 59, 59, ".fods"),                  // FODS
        new(60, 60, 60, ".sxc"),                   // SXC
        new(57, 55, 57, ".md"),                    // MARKDOWN
        new(775, 52, 772, ".epub"),                // EPUB
        new(777, 53, 773, ".azw3"),                // AZW3
        new(784, 54, No, ".chm"),                  // CHM
        new(513, 513, 513, ".json"),               // JSON
        new(30, 30, 30, ".dif"),                   // DIF
        new(515, 515, 515, ".dbf"),                // DBF
        new(514, No, 514, ".sql"),                 // SQL_SCRIPT
        new(13, No, 13, ".pdf"),                   // PDF
        new(20, No, 20, ".xps"),                   // XPS
        new(21, No, 21, ".tiff"),                  // TIFF
        new(28, No, 28, ".svg"),                   // SVG
        new(27, No, 62, ".docx"),                  // DOCX
        new(26, No, 61, ".pptx"),                  // PPTX
        new(771, No, 771, ".xhtml"),               // X_HTML
        new(No, No, 1025, ".pcl"),                 // PCL
        new(262, 254, 262, ".png"),                // PNG (first: the extension of IMAGE)
        new(261, 254, 261, ".jpg"),                // JPG
        new(258, 254, 258, ".emf"),                // EMF
        new(54, 254, 263, ".bmp"),                 // BMP
        new(322, 254, 322, ".gif"),                // GIF
    ];

    public static FormatRow? OfFileFormat(int format) => First(r => r.FileFormat == format && format != Unknown);
    public static FormatRow? OfLoadFormat(int format) => First(r => r.LoadFormat == format && format != Unknown);
    public static FormatRow? OfSaveFormat(int format) => First(r => r.SaveFormat == format && format != Unknown);

    // The row of a file-name extension, with or without its dot, in any case.
    public static FormatRow? OfExtension(string extension)
    {
        string dotted = extension.StartsWith('.') ? extension : "." + extension;
        return First(r => string.Equals(r.Extension, dotted, StringComparison.OrdinalIgnoreCase));
    }

    // The row of a file name's extension.
    public static FormatRow? OfFileName(string fileName)
    {
        string extension = System.IO.Path.GetExtension(fileName);
        return extension.Length == 0 ? null : OfExtension(extension);
    }

    // The extension of a row; a format that names no kind of file has none.
    public static string ExtensionOf(FormatRow? row, string what) =>
        row?.Extension ?? throw new ArgumentException($"The format {what} has no file extension.");

    static FormatRow? First(Func<FormatRow, bool> match) => Rows.FirstOrDefault(match);
}
