// Delimited text of one stored sheet, laid out as its TextFormat says: the
// rectangle from A1 to the last used row and column, one line per row
// (CRLF), fields quoted as the format's quoting asks. Reading turns unquoted
// fields that are numbers or TRUE/FALSE into those values (when the format
// converts them) and keeps every other field, and every quoted one, as text;
// an empty field is an empty cell.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;

namespace Varnox.Refhost;

public static class CsvFormat
{
    // Writes the sheet row by row, from the cells it holds: an empty row or
    // field costs its separators only. The size of the text is reckoned
    // first, so a text past what the reader reads (the empty rectangle of a
    // sheet whose cells lie far apart) is refused before any of it is made.
    public static void Write(Stream stream, SheetContent sheet, TextFormat? format = null)
    {
        format ??= TextFormat.Comma;
        Encoding encoding = format.Encoding ?? new UTF8Encoding(false);
        if (sheet.Cells.Count == 0)
        {
            using (new StreamWriter(stream, encoding, leaveOpen: true)) { }
            return;
        }
        int lastRow = 0, lastColumn = 0;
        foreach (var (row, column) in sheet.Cells.Keys) (lastRow, lastColumn) = (Math.Max(lastRow, row), Math.Max(lastColumn, column));
        long size = encoding.GetPreamble().Length + (lastRow + 1L) *
            (lastColumn * (long)encoding.GetByteCount(format.Separator) + encoding.GetByteCount("\r\n"));
        foreach (CellContent content in sheet.Cells.Values)
            if ((size += encoding.GetByteCount(Field(content, format))) > ReadLimits.SourceBytes) break;
        if (size > ReadLimits.SourceBytes) throw SavedBounds.TooLarge();
        using var writer = new StreamWriter(stream, encoding, leaveOpen: true);
        int at = 0, fields = 0;  // the row being written, and the fields written of it
        void EndRows(int until)
        {
            for (; at < until; ++at, fields = 0)
            {
                for (; fields < lastColumn + 1; ++fields) if (fields > 0) writer.Write(format.Separator);
                writer.Write("\r\n");
            }
        }
        foreach (((int row, int column), CellContent content) in sheet.Cells)
        {
            EndRows(row);
            for (; fields <= column; ++fields) if (fields > 0) writer.Write(format.Separator);
            writer.Write(Field(content, format));
        }
        EndRows(lastRow + 1);
    }

    // A byte order mark tells the encoding; without one, the format's.
    public static SheetContent Read(Stream stream, string sheetName = "Sheet1", TextFormat? format = null)
    {
        format ??= TextFormat.Comma;
        using var reader = new StreamReader(stream, format.Encoding ?? Encoding.UTF8, detectEncodingFromByteOrderMarks: true,
                                            leaveOpen: true);
        var sheet = new SheetContent(sheetName);
        int row = 0;
        foreach (List<(string Text, bool Quoted)> fields in Records(reader.ReadToEnd(), format.Separator, format.Qualifier))
        {
            if (row >= CellReference.MaxRows) throw new NotSupportedException("The CSV text has more rows than a sheet holds.");
            if (fields.Count > CellReference.MaxColumns) throw new NotSupportedException("A CSV line has more fields than a sheet has columns.");
            for (int column = 0; column < fields.Count; ++column)
            {
                (string text, bool quoted) = fields[column];
                if (text.Length > 0) sheet.Put(row, column, quoted || !format.ConvertValues ? CellContent.OfText(text) : ValueOf(text));
            }
            ++row;
        }
        return sheet;
    }

    static string FieldText(CellContent content) => content.Kind switch
    {
        CellKind.Text or CellKind.Error => content.Text ?? "",
        CellKind.Number => content.Number.ToString(CultureInfo.InvariantCulture),
        CellKind.Boolean => content.Boolean ? "TRUE" : "FALSE",
        CellKind.DateTime when SerialDates.IsTimeOfDay(content.Date) =>
            content.Date.ToString("HH:mm:ss", CultureInfo.InvariantCulture),
        CellKind.DateTime => content.Date.TimeOfDay == TimeSpan.Zero
            ? content.Date.ToString("yyyy-MM-dd", CultureInfo.InvariantCulture)
            : content.Date.ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture),
        _ => "",
    };

    static string Field(CellContent content, TextFormat format)
    {
        string text = FieldText(content);
        bool quoted = format.Quoting switch
        {
            TextQuoting.Never => false,
            TextQuoting.Always => text.Length > 0,
            _ => MustQuote(text, format.Separator),
        };
        return quoted ? "\"" + text.Replace("\"", "\"\"") + "\"" : text;
    }

    static bool MustQuote(string text, string separator) =>
        text.Contains(separator, StringComparison.Ordinal) || text.IndexOfAny(['"', '\r', '\n']) >= 0;

    static CellContent ValueOf(string text)
    {
        // "NaN" and "Infinity" are words to a spreadsheet, not numbers.
        if (double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out double number) && double.IsFinite(number))
            return CellContent.OfNumber(number);
        if (text.Equals("TRUE", StringComparison.OrdinalIgnoreCase)) return CellContent.OfBoolean(true);
        if (text.Equals("FALSE", StringComparison.OrdinalIgnoreCase)) return CellContent.OfBoolean(false);
        return CellContent.OfText(text);
    }

    // The records of the text: fields split at the separator, quoted fields
    // (when there is a qualifier) with doubled qualifiers and line breaks
    // inside; CRLF, LF or CR end a record.
    static IEnumerable<List<(string Text, bool Quoted)>> Records(string text, string separator, char? qualifier)
    {
        if (separator.Length == 0) throw new ArgumentException("The separator is empty.");
        var fields = new List<(string, bool)>();
        var field = new StringBuilder();
        bool quoted = false, inQuotes = false, any = false;
        for (int i = 0; i < text.Length; ++i)
        {
            char ch = text[i];
            any = true;
            if (inQuotes)
            {
                if (ch != qualifier) field.Append(ch);
                else if (i + 1 < text.Length && text[i + 1] == qualifier) { field.Append(ch); ++i; }
                else inQuotes = false;
            }
            else if (ch == qualifier && field.Length == 0 && !quoted) { inQuotes = quoted = true; }
            else if (string.CompareOrdinal(text, i, separator, 0, separator.Length) == 0)
            {
                fields.Add((field.ToString(), quoted));
                field.Clear();
                quoted = false;
                i += separator.Length - 1;
            }
            else if (ch == '\r' || ch == '\n')
            {
                if (ch == '\r' && i + 1 < text.Length && text[i + 1] == '\n') ++i;
                fields.Add((field.ToString(), quoted));
                yield return fields;
                fields = new List<(string, bool)>();
                field.Clear();
                quoted = any = false;
            }
            else field.Append(ch);
        }
        if (inQuotes) throw new NotSupportedException("The CSV text ends inside a quoted field.");
        if (any)
        {
            fields.Add((field.ToString(), quoted));
            yield return fields;
        }
    }
}
