// Delimited text of one stored sheet, laid out as its TextFormat says: the
// rectangle from A1 to the last used row and column, one line per row
// (CRLF), fields quoted as the format's quoting asks. Reading turns unquoted
// fields that are numbers or TRUE/FALSE into those values (when the format
// converts them) and keeps every other field, and every quoted one, as text;
// an empty field is an empty cell.
using System;
using System.Globalization;
using System.IO;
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
        // The cells come in row-major order; the first pass finds the last row
        // and column and sizes the text, which is refused before it is built
        // when it would pass what a reader takes.
        int lastRow = -1, lastColumn = -1;
        foreach (var ((row, column), _) in sheet.Cells) (lastRow, lastColumn) = (Math.Max(lastRow, row), Math.Max(lastColumn, column));
        if (lastRow < 0)
        {
            using (new StreamWriter(stream, encoding, leaveOpen: true)) { }
            return;
        }
        long size = encoding.GetPreamble().Length + (lastRow + 1L) *
            (lastColumn * (long)encoding.GetByteCount(format.Separator) + encoding.GetByteCount("\r\n"));
        foreach (var (_, content) in sheet.Cells)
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
        var sheet = new SheetContent(sheetName);
        Read(stream, format, sheet.Put);
        return sheet;
    }

    // Reads the text as it streams (CsvFields), handing `put` each cell as
    // its field is read.
    public static void Read(Stream stream, TextFormat? format, Action<int, int, CellContent> put)
    {
        format ??= TextFormat.Comma;
        using var reader = new StreamReader(stream, format.Encoding ?? Encoding.UTF8, detectEncodingFromByteOrderMarks: true,
                                            leaveOpen: true);
        bool convert = format.ConvertValues;
        new CsvFields(reader, format.Separator, format.Qualifier).ReadAll((row, column, text, quoted) =>
        {
            if (text.Length > 0) put(row, column, quoted || !convert ? CellContent.OfText(text.ToString()) : ValueOf(text));
        });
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

    static CellContent ValueOf(ReadOnlySpan<char> text)
    {
        // "NaN" and "Infinity" are words to a spreadsheet, not numbers.
        if (double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out double number) && double.IsFinite(number))
            return CellContent.OfNumber(number);
        if (text.Equals("TRUE", StringComparison.OrdinalIgnoreCase)) return CellContent.OfBoolean(true);
        if (text.Equals("FALSE", StringComparison.OrdinalIgnoreCase)) return CellContent.OfBoolean(false);
        return CellContent.OfText(text.ToString());
    }
}
