// What a cell of an XLSX worksheet holds, from the texts of its element: its
// style index and type (the s and t attributes), the texts of its formula
// and value, and its inline string; its place, and the sheet and part it
// stands in, name it where it cannot be read. Shared strings, styles and the
// date system are the workbook's. A number, and the date, time or length of
// time of a date cell (t="d") as the serial it stands for, read as the
// cell's number format shows them: a date or a time of day where it shows
// one. A cell that holds no value, formula or style is nothing.
using System;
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

    public CellContent? Read(in CellPlace at, string? styleText, string? typeText, string? formulaText, string? valueText,
                             string? inline)
    {
        // An empty s, as an absent one, is no style: the cell takes the first format.
        uint style = PartValues.UInt(styleText, "s", at.Cell) ?? 0;
        CellFormatting? format = style < formats.Length ? formats[style] : null;
        string? formula = formulaText is string f ? OoxmlText.Unescape(f) : null;
        CellValues? type = typeText is null ? null : TypeOf(typeText, at);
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
            uint index = PartValues.UInt(value, "<v>", at.Cell)!.Value;
            if (index >= shared.Length)
                throw new NotSupportedException($"The cell {Name(at)} names shared string {index}, which the file does not hold.");
            content = CellContent.OfText(shared[index]);
        }
        else if (type == CellValues.String)
            content = CellContent.OfText(OoxmlText.Unescape(value));
        else if (type == CellValues.Boolean)
            content = CellContent.OfBoolean(value == "1" || value.Equals("true", StringComparison.OrdinalIgnoreCase));
        else if (type == CellValues.Error)
            content = CellContent.OfError(value);
        else if (type == CellValues.Date)
            content = OfDateCell(IsoDates.Parse(value) ?? throw new NotSupportedException(
                $"The cell {Name(at)} of the sheet '{at.Sheet}' holds the date '{OoxmlText.Shown(value)}', which is not an ISO 8601 " +
                "date (2024-03-01), date and time (2024-03-01T10:10:10) or time of day (10:10:10)."), KindOf(style));
        else
            content = OfSerial(PartValues.Double(value, "<v>", at.Cell)!.Value, KindOf(style));
        return formula is null && format is null ? content : content with { Formula = formula, Format = format };
    }

    SerialKind KindOf(uint style) => style < serialKinds.Length ? serialKinds[style] : SerialKind.Number;

    // A number as its format shows it: a date where it shows one; a serial
    // that names no date (1900-02-29) stays the number it is.
    CellContent OfSerial(double number, SerialKind kind) =>
        kind != SerialKind.Number && SerialDates.FromSerial(number, date1904, kind == SerialKind.Time) is DateTime date
            ? CellContent.OfDate(date) : CellContent.OfNumber(number);

    // A date cell's value as the serial it stands for reads under its format,
    // but that a date and a time of day keep their ticks: a date is itself,
    // or its time of day where a time format shows day 0; a time of day is
    // itself where the format shows no date and its fraction did not round
    // up to a whole day. A length of time is its serial in days.
    CellContent OfDateCell(IsoValue written, SerialKind kind)
    {
        if (written.Form == IsoForm.Date)
        {
            DateTime date = SerialDates.OfWrittenDate(written.Date, date1904);
            return CellContent.OfDate(kind == SerialKind.Time ? SerialDates.TimeOfDay0(date, date1904) ?? date : date);
        }
        return written.Form == IsoForm.TimeOfDay && kind != SerialKind.Date && SerialDates.IsTimeOfDay(written.Date)
            ? CellContent.OfDate(written.Date) : OfSerial(written.Days, kind);
    }

    static string Name(in CellPlace at) => CellReference.Name(at.CellRow, at.CellColumn);

    // A cell type as the schema names it; the SDK reads any other spelling.
    static CellValues TypeOf(string text, in CellPlace at) => text switch
    {
        "n" => CellValues.Number,
        "s" => CellValues.SharedString,
        "str" => CellValues.String,
        "b" => CellValues.Boolean,
        "e" => CellValues.Error,
        "inlineStr" => CellValues.InlineString,
        "d" => CellValues.Date,
        _ => PartValues.Named(new EnumValue<CellValues> { InnerText = text }, "t", at.Cell) ?? CellValues.Number,
    };
}
