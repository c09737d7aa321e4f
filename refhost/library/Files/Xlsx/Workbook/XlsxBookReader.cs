// An XLSX file being read: opened with what the whole workbook needs (its
// document properties, date system, defaults, styles, shared strings, list
// of sheets and the sheet it opens on), then each sheet read on its own as
// a stream, its cells put into the sink the caller gives, so that no copy
// of them is held on the way. Every failure but a refusal of what the library does not read
// says the file is not a readable workbook.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

sealed class XlsxBookReader : IDisposable
{
    readonly Stream? copy;
    readonly SpreadsheetDocument document;
    readonly List<(Sheet Entry, WorksheetPart? Part)> sheets = new();
    readonly XlsxCellReader cells;
    readonly MissingParts missing;  // the relationships dropped from the package read

    public DocumentInfo Info { get; }

    // Whether the file's dates count in the 1904 date system.
    public bool Date1904 { get; }

    public BookDefaults Defaults { get; }

    public IReadOnlyList<string> SheetNames { get; }

    // The index of the sheet the file opens on.
    public int ActiveSheet { get; }

    XlsxBookReader(Stream? copy, SpreadsheetDocument document, MissingParts missing)
    {
        this.copy = copy;
        this.document = document;
        this.missing = missing;
        Info = XlsxDocumentProperties.Read(document);
        WorkbookPart workbookPart = document.WorkbookPart ?? throw new NotSupportedException("The file holds no workbook.");
        string workbookName = PartValues.NameOf(workbookPart);
        Date1904 = PartValues.Bool(workbookPart.Workbook?.WorkbookProperties?.Date1904?.InnerText, "date1904",
                                   new PartElement(workbookName, "workbookPr")) ?? false;
        WorkbookStylesPart? stylesPart = workbookPart.WorkbookStylesPart;
        (Stylesheet? stylesheet, string stylesName) = (stylesPart?.Stylesheet, stylesPart is null ? "" : PartValues.NameOf(stylesPart));
        Defaults = XlsxBookDefaults.Read(stylesheet, stylesName, workbookPart.ThemePart);
        string[] shared = workbookPart.SharedStringTablePart is SharedStringTablePart part ? XlsxSharedStrings.Read(part) : [];
        cells = new XlsxCellReader(shared, DateFormats.OfCellFormats(stylesheet, stylesName), XlsxStyles.Read(stylesheet, stylesName), Date1904);
        var sheetOfPart = new Dictionary<Uri, string>();  // one part is the content of one sheet only
        var names = new List<string>();
        foreach (Sheet sheet in workbookPart.Workbook?.Sheets?.Elements<Sheet>() ?? [])
        {
            string name = OoxmlText.Unescape(sheet.Name?.Value ?? "");
            WorksheetPart? worksheet = PartOf(workbookPart, sheet.Id?.Value) as WorksheetPart;
            if (worksheet is not null && !sheetOfPart.TryAdd(worksheet.Uri, name))
                throw new NotSupportedException($"The sheet '{name}' names the part of the sheet '{sheetOfPart[worksheet.Uri]}'.");
            sheets.Add((sheet, worksheet));
            names.Add(name);
        }
        if (names.Count == 0) throw new NotSupportedException("The file holds no sheet.");
        SheetNames = names;
        ActiveSheet = XlsxBookViews.ActiveSheet(workbookPart.Workbook, sheets.ConvertAll(s => s.Entry));
    }

    // The part the workbook's relationship of the id names. A sheet whose
    // r:id is empty, names no relationship, or names a part the package lacks
    // (MissingParts dropped its relationship) has none: it reads as an empty
    // sheet of its name and state, as the spreadsheet application opens it.
    static OpenXmlPart? PartOf(WorkbookPart workbookPart, string? id) =>
        !string.IsNullOrEmpty(id) && workbookPart.TryGetPartById(id, out OpenXmlPart? part) ? part : null;

    public static XlsxBookReader Open(Stream stream)
    {
        // The package must seek: a file is read where it lies, another stream
        // copied; one with slips other readers forgive is read as a copy with
        // them mended (PackageSlips), and one with relationships to parts it
        // lacks as a copy without them.
        Stream package = Sources.Seekable(stream);
        Stream? copy = package == stream ? null : package;
        SpreadsheetDocument? document = null;
        try
        {
            return Readable(() =>
            {
                ForeignFormats.CheckCompound(package);
                PackageBounds.Check(package);
                if (PackageSlips.Mended(package) is MemoryStream mended)
                {
                    long size = package.Length;
                    copy?.Dispose();
                    copy = package = mended;
                    PackageBounds.Check(package, size);
                }
                MissingParts missing = MissingParts.Of(package);
                if (missing.Any)
                {
                    Stream whole = missing.Dropped(package);
                    copy?.Dispose();
                    copy = package = whole;
                }
                document = PackageBounds.Opened(package, false);
                return new XlsxBookReader(copy, document, missing);
            });
        }
        catch
        {
            document?.Dispose();
            copy?.Dispose();
            throw;
        }
    }

    // Puts the cells of the sheet of the index into `sink` in the order its
    // part lists them, and its tables and layout into `content`.
    public void ReadSheet(int index, SheetContent content, CellSink sink) => Readable(() =>
    {
        (Sheet entry, WorksheetPart? part) = sheets[index];
        XlsxSheetLayout.ReadState(entry, content.Layout);
        if (part is null) return content;
        List<string> tableIds = XlsxSheetReader.Read(part, SheetNames[index], cells, sink, content.Layout);
        foreach (string id in tableIds)
            if (missing.Refused(PartValues.NameOf(part), "a table", id) is PackageRefused refused) throw refused;
        content.Tables.AddRange(XlsxTables.Read(part, tableIds));
        return content;
    });

    static T Readable<T>(Func<T> read)
    {
        try
        {
            return read();
        }
        catch (Exception e) when (e is not NotSupportedException)
        {
            throw new NotSupportedException($"The file is not a readable XLSX workbook: {e.Message}", e);
        }
    }

    public void Dispose()
    {
        document.Dispose();
        copy?.Dispose();
    }
}
