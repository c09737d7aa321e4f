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
// document properties and the tables of each sheet travel in their own
// parts.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;
using SpreadsheetText = DocumentFormat.OpenXml.Spreadsheet.Text;

namespace Varnox.Refhost;

public static class XlsxFormat
{
    // The number format of dates without one of their own: the built-in date and time.
    const int DateFormat = 22;

    // The most characters of a sheet name in a file, escapes counted.
    public const int MaxSheetName = 31;

    public static void Write(Stream stream, IReadOnlyList<SheetContent> sheets, DocumentInfo? info = null,
                             bool date1904 = false, BookDefaults? defaults = null)
    {
        // The package needs a seekable stream; the target may be a Python
        // file object that only writes.
        using var buffer = new MemoryStream();
        using (SpreadsheetDocument document = SpreadsheetDocument.Create(buffer, SpreadsheetDocumentType.Workbook))
        {
            WorkbookPart workbookPart = document.AddWorkbookPart();
            workbookPart.Workbook = new Workbook();
            if (date1904) workbookPart.Workbook.AppendChild(new WorkbookProperties { Date1904 = true });
            var styles = new XlsxStyles(defaults);
            var shared = new SharedStrings();
            Sheets list = workbookPart.Workbook.AppendChild(new Sheets());
            uint id = 1, tableId = 1;
            foreach (SheetContent sheet in sheets)
            {
                WorksheetPart part = workbookPart.AddNewPart<WorksheetPart>();
                part.Worksheet = new Worksheet(SheetDataOf(sheet, shared, styles, date1904));
                XlsxSheetLayout.Write(part.Worksheet, sheet.Layout);
                XlsxTables.Write(part, sheet.Tables, ref tableId);
                string name = OoxmlText.Escape(sheet.Name, MaxSheetName, () => $"The worksheet name '{OoxmlText.Shown(sheet.Name)}'");
                var entry = new Sheet { Id = workbookPart.GetIdOfPart(part), SheetId = id++, Name = name };
                XlsxSheetLayout.SetState(entry, sheet.Layout);
                list.Append(entry);
            }
            workbookPart.AddNewPart<SharedStringTablePart>().SharedStringTable = shared.Table();
            workbookPart.AddNewPart<WorkbookStylesPart>().Stylesheet = styles.Stylesheet();
            if (info is not null) XlsxDocumentProperties.Write(document, info);
        }
        buffer.Position = 0;
        buffer.CopyTo(stream);
    }

    public static List<SheetContent> Read(Stream stream) => Read(stream, out _, out _, out _);

    // The sheets, the document properties and workbook defaults the file
    // holds, and whether its dates count in the 1904 date system.
    public static List<SheetContent> Read(Stream stream, out DocumentInfo info, out bool date1904, out BookDefaults defaults)
    {
        // The package must seek: a file is read where it lies, another stream copied.
        Stream package = Sources.Seekable(stream);
        using Stream? copy = package == stream ? null : package;
        try
        {
            using SpreadsheetDocument document = PackageBounds.Open(package, false);
            info = XlsxDocumentProperties.Read(document);
            date1904 = document.WorkbookPart?.Workbook?.WorkbookProperties?.Date1904?.Value ?? false;
            defaults = XlsxBookDefaults.Read(document.WorkbookPart?.WorkbookStylesPart?.Stylesheet);
            return ReadDocument(document, date1904);
        }
        catch (Exception e) when (e is not NotSupportedException)
        {
            throw new NotSupportedException($"The file is not a readable XLSX workbook: {e.Message}", e);
        }
    }

    static List<SheetContent> ReadDocument(SpreadsheetDocument document, bool date1904)
    {
        WorkbookPart workbookPart = document.WorkbookPart ?? throw new NotSupportedException("The file holds no workbook.");
        string[] shared = workbookPart.SharedStringTablePart?.SharedStringTable?.Elements<SharedStringItem>()
            .Select(item => OoxmlText.Unescape(item.InnerText)).ToArray() ?? [];
        Stylesheet? stylesheet = workbookPart.WorkbookStylesPart?.Stylesheet;
        SerialKind[] serialKinds = DateFormats.OfCellFormats(stylesheet);
        CellFormatting?[] formats = XlsxStyles.Read(stylesheet);
        var sheets = new List<SheetContent>();
        var sheetOfPart = new Dictionary<Uri, string>();  // one part is the content of one sheet only
        foreach (Sheet sheet in workbookPart.Workbook?.Sheets?.Elements<Sheet>() ?? [])
        {
            var content = new SheetContent(OoxmlText.Unescape(sheet.Name?.Value ?? ""));
            if (sheet.Id?.Value is string id && workbookPart.GetPartById(id) is WorksheetPart part)
            {
                if (!sheetOfPart.TryAdd(part.Uri, content.Name))
                    throw new NotSupportedException($"The sheet '{content.Name}' names the part of the sheet '{sheetOfPart[part.Uri]}'.");
                foreach (Cell cell in part.Worksheet?.Descendants<Cell>() ?? [])
                {
                    if (cell.CellReference?.Value is not string name) continue;  // every writer we read names its cells
                    if (ReadCell(cell, shared, serialKinds, formats, date1904) is CellContent value)
                    {
                        (int row, int column) = CellReference.Parse(name);
                        content.Put(row, column, value);
                    }
                }
                content.Tables.AddRange(XlsxTables.Read(part));
                XlsxSheetLayout.Read(sheet, part.Worksheet, content.Layout);
            }
            sheets.Add(content);
        }
        if (sheets.Count == 0) throw new NotSupportedException("The file holds no sheet.");
        return sheets;
    }

    static SheetData SheetDataOf(SheetContent sheet, SharedStrings shared, XlsxStyles styles, bool date1904)
    {
        var data = new SheetData();
        Row? row = null;
        foreach (((int r, int c), CellContent content) in sheet.Cells)
        {
            if (content.Kind == CellKind.Empty && content.Formula is null && content.Format is null) continue;
            if (row is null || row.RowIndex!.Value != (uint)(r + 1))
            {
                row = new Row { RowIndex = (uint)(r + 1) };
                data.Append(row);
            }
            row.Append(CellOf(CellReference.Name(r, c), content, shared, styles, date1904));
        }
        return data;
    }

    static Cell CellOf(string name, CellContent content, SharedStrings shared, XlsxStyles styles, bool date1904)
    {
        var cell = new Cell { CellReference = name };
        CellFormatting format = content.Format ?? CellFormatting.None;
        if (content.Kind == CellKind.DateTime && format.NumberFormatId == 0 && format.NumberFormatCode is null)
            format = format with { NumberFormatId = SerialDates.IsTimeOfDay(content.Date) ? DateFormats.TimeFormat : DateFormat };
        if (styles.Index(format) is uint style and not 0) cell.StyleIndex = style;
        if (content.Formula is not null) cell.CellFormula = new CellFormula(OoxmlText.Escape(content.Formula));
        switch (content.Kind)
        {
            case CellKind.Text when content.Formula is null:
                cell.DataType = CellValues.SharedString;
                cell.CellValue = new CellValue(shared.Index(content.Text ?? ""));
                break;
            case CellKind.Text:  // a formula's string result stands in the cell
                cell.DataType = CellValues.String;
                cell.CellValue = new CellValue(OoxmlText.Escape(content.Text ?? ""));
                break;
            case CellKind.Number:
                cell.CellValue = new CellValue(content.Number);
                break;
            case CellKind.Boolean:
                cell.DataType = CellValues.Boolean;
                cell.CellValue = new CellValue(content.Boolean ? "1" : "0");
                break;
            case CellKind.DateTime:
                cell.CellValue = new CellValue(SerialDates.ToSerial(content.Date, date1904));
                break;
            case CellKind.Error:
                cell.DataType = CellValues.Error;
                cell.CellValue = new CellValue(content.Text ?? "#N/A");
                break;
        }
        return cell;
    }

    static CellContent? ReadCell(Cell cell, string[] shared, SerialKind[] serialKinds, CellFormatting?[] formats, bool date1904)
    {
        uint style = cell.StyleIndex?.Value ?? 0;
        CellFormatting? format = style < formats.Length ? formats[style] : null;
        // An empty formula is the formula "=" itself, but for the empty <f/>
        // of a cell that shares the formula of another.
        string? formula = cell.CellFormula is CellFormula f && (f.Text.Length > 0 || f.FormulaType is null)
            ? OoxmlText.Unescape(f.Text) : null;
        CellValues? type = cell.DataType?.Value;
        // Some writers leave an empty <v/> where a formula has no result yet;
        // an empty text result is a result.
        string? value = cell.CellValue?.Text is string v && (v.Length > 0 || type == CellValues.String) ? v : null;
        CellContent content;
        if (type == CellValues.InlineString)
            content = CellContent.OfText(OoxmlText.Unescape(cell.InlineString?.InnerText ?? ""));
        else if (value is null)
        {
            if (formula is null && format is null) return null;
            content = new CellContent(CellKind.Empty);
        }
        else if (type == CellValues.SharedString)
        {
            int index = int.Parse(value, CultureInfo.InvariantCulture);
            if (index < 0 || index >= shared.Length)
                throw new NotSupportedException($"The cell {cell.CellReference} names shared string {index}, which the file does not hold.");
            content = CellContent.OfText(shared[index]);
        }
        else if (type == CellValues.String)
            content = CellContent.OfText(OoxmlText.Unescape(value));
        else if (type == CellValues.Boolean)
            content = CellContent.OfBoolean(value == "1" || value.Equals("true", StringComparison.OrdinalIgnoreCase));
        else if (type == CellValues.Error)
            content = CellContent.OfError(value);
        else if (type == CellValues.Date)
            content = CellContent.OfDate(DateTime.Parse(value, CultureInfo.InvariantCulture, DateTimeStyles.RoundtripKind));
        else
        {
            double number = double.Parse(value, NumberStyles.Float, CultureInfo.InvariantCulture);
            SerialKind kind = style < serialKinds.Length ? serialKinds[style] : SerialKind.Number;
            // A serial that names no date (1900-02-29) stays the number it is.
            content = kind != SerialKind.Number && SerialDates.FromSerial(number, date1904, kind == SerialKind.Time) is DateTime date
                ? CellContent.OfDate(date) : CellContent.OfNumber(number);
        }
        return content with { Formula = formula, Format = format };
    }

    // The shared string table being written: each distinct text once.
    sealed class SharedStrings
    {
        readonly Dictionary<string, int> indices = new(StringComparer.Ordinal);
        readonly List<string> texts = new();

        public string Index(string text)
        {
            if (!indices.TryGetValue(text, out int index))
            {
                index = texts.Count;
                indices[text] = index;
                texts.Add(text);
            }
            return index.ToString(CultureInfo.InvariantCulture);
        }

        public SharedStringTable Table()
        {
            var table = new SharedStringTable { Count = (uint)texts.Count, UniqueCount = (uint)texts.Count };
            foreach (string text in texts)
            {
                // Leading or trailing blanks survive only with xml:space="preserve".
                table.Append(new SharedStringItem(new SpreadsheetText(OoxmlText.Escape(text)) { Space = SpaceProcessingModeValues.Preserve }));
            }
            return table;
        }
    }
}
