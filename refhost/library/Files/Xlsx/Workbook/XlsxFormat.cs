// XLSX files of stored workbooks, through the Open XML SDK: every sheet in
// order with its values, formulas and cell formatting. Strings go to the
// shared string table, dates are serial numbers of the workbook's date system
// under the built-in date-time format unless their cell names another; a
// formula keeps its last result as the cell's value. A time of day (a
// DateTime of the first day of year 1) is the fraction of a day under the
// built-in time format, and such a fraction under a time format reads back
// as the time of day. Texts (cell text, formulas, sheet names) go through
// the file escape for what XML cannot carry. Reading takes the same forms
// and those other writers use (inline strings, custom date formats). The
// document properties, the tables of each sheet and the theme travel in
// their own parts, the sheet the workbook opens on in the workbook's view
// and that sheet's (XlsxBookViews).
//
// The sheets and the shared strings are written and read as streams,
// element by element (XlsxSheetWriter, XlsxSheetReader, XlsxSharedStrings),
// so a save or an open holds no document of a sheet's cells: the SDK makes
// the package and its small parts (workbook, styles, theme, tables, properties),
// and the file is then written entry by entry, each sheet's part compressed
// as its cells are written.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

public static class XlsxFormat
{
    // The most characters of a sheet name in a file, escapes counted.
    public const int MaxSheetName = 31;

    public static void Write(Stream stream, IReadOnlyList<SheetContent> sheets, DocumentInfo? info = null,
                             bool date1904 = false, BookDefaults? defaults = null, int activeSheet = 0)
    {
        // The active sheet is one of the sheets (the first of none, the file then holding none).
        if (activeSheet != 0 && (activeSheet < 0 || activeSheet >= sheets.Count)) throw new ArgumentOutOfRangeException(nameof(activeSheet));
        // The package with every part but the sheets' cells, the shared
        // strings and the styles, which depend on the cells: those parts are
        // left empty here and written into the file in their place.
        using var frame = new MemoryStream();
        var sheetEntries = new List<string>();
        var tables = new List<TableParts?>();
        string sharedEntry, stylesEntry;
        using (SpreadsheetDocument document = SpreadsheetDocument.Create(frame, SpreadsheetDocumentType.Workbook))
        {
            WorkbookPart workbookPart = document.AddWorkbookPart();
            workbookPart.Workbook = new Workbook();
            if (date1904) workbookPart.Workbook.AppendChild(new WorkbookProperties { Date1904 = true });
            XlsxBookViews.Write(workbookPart.Workbook, activeSheet);
            Sheets list = workbookPart.Workbook.AppendChild(new Sheets());
            uint id = 1, tableId = 1;
            foreach (SheetContent sheet in sheets)
            {
                WorksheetPart part = workbookPart.AddNewPart<WorksheetPart>();
                sheetEntries.Add(EntryName(part));
                tables.Add(XlsxTables.Write(part, sheet.Tables, ref tableId));
                string name = OoxmlText.Escape(sheet.Name, MaxSheetName, () => $"The worksheet name '{OoxmlText.Shown(sheet.Name)}'");
                var entry = new Sheet { Id = workbookPart.GetIdOfPart(part), SheetId = id++, Name = name };
                XlsxSheetLayout.SetState(entry, sheet.Layout);
                list.Append(entry);
            }
            sharedEntry = EntryName(workbookPart.AddNewPart<SharedStringTablePart>());
            stylesEntry = EntryName(workbookPart.AddNewPart<WorkbookStylesPart>());
            XlsxTheme.Write(workbookPart.AddNewPart<ThemePart>(), (defaults ?? BookDefaults.Standard()).Theme);
            if (info is not null) XlsxDocumentProperties.Write(document, info);
        }
        frame.Position = 0;
        using var source = new ZipArchive(frame, ZipArchiveMode.Read);
        using var zip = new ZipArchive(stream, ZipArchiveMode.Create, leaveOpen: true);
        var styles = new XlsxStyles(defaults);
        var shared = new XlsxSharedStrings();
        for (int i = 0; i < sheets.Count; ++i)
            using (Stream part = NewEntry(zip, source, sheetEntries[i]))
                XlsxSheetWriter.Write(part, sheets[i], XlsxBookViews.Selected(i, activeSheet), tables[i], shared, styles, date1904);
        using (Stream part = NewEntry(zip, source, sharedEntry)) shared.Write(part);
        using (Stream part = NewEntry(zip, source, stylesEntry)) styles.Stylesheet().Save(part);
        var written = new HashSet<string>(sheetEntries) { sharedEntry, stylesEntry };
        foreach (ZipArchiveEntry entry in source.Entries)
        {
            if (written.Contains(entry.FullName)) continue;
            using Stream from = entry.Open(), to = NewEntry(zip, source, entry.FullName);
            from.CopyTo(to);
        }
    }

    // The name of a part's entry in the package's zip.
    static string EntryName(OpenXmlPart part) => part.Uri.OriginalString.TrimStart('/');

    // A new entry of the file in place of the frame's entry of the name.
    static Stream NewEntry(ZipArchive zip, ZipArchive frame, string name)
    {
        ZipArchiveEntry old = frame.GetEntry(name) ?? throw new InvalidOperationException($"The package has no part '{name}'.");
        ZipArchiveEntry entry = zip.CreateEntry(name, CompressionLevel.Optimal);
        entry.LastWriteTime = old.LastWriteTime;
        return entry.Open();
    }

    // The sheets of the file, with their cells, tables and layout.
    public static List<SheetContent> Read(Stream stream)
    {
        using var book = XlsxBookReader.Open(stream);
        var sheets = new List<SheetContent>();
        for (int i = 0; i < book.SheetNames.Count; ++i)
        {
            var content = new SheetContent(book.SheetNames[i]);
            book.ReadSheet(i, content, content.Put);
            sheets.Add(content);
        }
        return sheets;
    }
}
