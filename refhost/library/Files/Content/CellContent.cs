// What a cell holds in a stored workbook: its value in one of the kinds a
// spreadsheet file can carry, and its formula (without the leading '=') when
// it has one, the value then being the formula's last result; and its
// formatting, when it has any.
using System;

namespace Varnox.Refhost;

public enum CellKind { Empty, Text, Number, Boolean, DateTime, Error }

public sealed record class CellContent(CellKind Kind, string? Text = null, double Number = 0, bool Boolean = false,
                                       DateTime Date = default, string? Formula = null,
                                       CellFormatting? Format = null)
{
    public const string NumberError = "#NUM!";

    // What a place that holds no cell holds: no value, formula or formatting.
    // A reader gives it to a sink to empty a place it filled before.
    public static readonly CellContent Nothing = new(CellKind.Empty);

    public bool IsNothing => Kind == CellKind.Empty && Formula is null && Format is null;

    public static CellContent OfText(string text) => new(CellKind.Text, Text: text);
    // A number no file can hold (NaN, an infinity) is the error a spreadsheet
    // shows for it, so every format writes it as the same value.
    public static CellContent OfNumber(double number) =>
        double.IsFinite(number) ? new(CellKind.Number, Number: number) : OfError(NumberError);
    public static CellContent OfBoolean(bool value) => new(CellKind.Boolean, Boolean: value);
    public static CellContent OfDate(DateTime date) => new(CellKind.DateTime, Date: date);
    public static CellContent OfError(string code) => new(CellKind.Error, Text: code);
    public static CellContent OfFormula(string formula) => new(CellKind.Empty, Formula: formula);
}
