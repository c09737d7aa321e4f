// What a cell of an XLSX worksheet holds, from the texts of its element: its
// reference, style index and type (the r, s and t attributes), the texts of
// its formula and value, and its inline string. Shared strings, styles and
// the date system are the workbook's. A cell that holds no value, formula
// or style is nothing.
using System;
using System.Globalization;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

sealed class XlsxCellReader
{
    readonly string[] shared;
    readonly SerialKind[] serialKinds;
    readonly CellFormatting?[] formats;
    readonly bool date1904;

    public XlsxCellReader(string[] shared, SerialKind[] serialKinds, CellFormatting?[] formats, bool date1904) =>
        (this.shared, this.serialKinds, this.formats, this.date1904) = (shared, serialKinds, formats, date1904);

    public CellContent? Read(string reference, string? styleText, string? typeText, string? formulaText, string? valueText,
                             string? inline)
    {
        uint style = styleText is null ? 0 : StyleIndex(styleText);
        CellFormatting? format = style < formats.Length ? formats[style] : null;
        string? formula = formulaText is string f ? OoxmlText.Unescape(f) : null;
        CellValues? type = typeText is null ? null : TypeOf(typeText);
        // Some writers leave an empty <v/> where a formula has no result yet;
        // an empty text result is a result.
        string? value = valueText is string v && (v.Length > 0 || type == CellValues.String) ? v : null;
        CellContent content;
        if (type == CellValues.InlineString)
            content = CellContent.OfText(OoxmlText.Unescape(inline ?? ""));
        else if (value is null)
        {
            if (formula is null && format is null) return null;
            content = new CellContent(CellKind.Empty);
        }
        else if (type == CellValues.SharedString)
        {
            int index = int.Parse(value, CultureInfo.InvariantCulture);
            if (index < 0 || index >= shared.Length)
                throw new NotSupportedException($"The cell {reference} names shared string {index}, which the file does not hold.");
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
        return formula is null && format is null ? content : content with { Formula = formula, Format = format };
    }

    // A style index as the schema reads it (an unsigned integer).
    static uint StyleIndex(string text) =>
        uint.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out uint index) ? index
            : new UInt32Value { InnerText = text }.Value;

    // A cell type as the schema names it; the SDK reads any other spelling.
    static CellValues TypeOf(string text) => text switch
    {
        "n" => CellValues.Number,
        "s" => CellValues.SharedString,
        "str" => CellValues.String,
        "b" => CellValues.Boolean,
        "e" => CellValues.Error,
        "inlineStr" => CellValues.InlineString,
        "d" => CellValues.Date,
        _ => new EnumValue<CellValues> { InnerText = text }.Value,
    };
}
