// The numbers, flags and named values in the attributes (and the values) of
// a part being read, as the schema writes them. A text that is none, or that
// passes its type's range, is refused naming the part, the text as it
// stands and the element that holds it, where a parse exception would name
// neither. An empty attribute says nothing, and reads as one that is absent.
// IsUInt and IsDouble read the same texts without refusing, for the few
// attributes whose broken text has a plain reading of its own.
// The element is a struct that is named only when a message needs it, so a
// cell's attributes cost nothing more on the way.
using System;
using System.Globalization;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Packaging;

namespace Varnox.Refhost;

// An element of a part, as a message names it: "the cell A1", "a cell of
// row 3", "row 3", "<row>", "<xf>".
readonly struct PartElement(string part, string name, int row = -1, int column = -1)
{
    public string Part => part;

    public static PartElement Cell(string part, int row, int column) => new(part, "c", row, column);

    public override string ToString() => name switch
    {
        "c" when row >= 0 && column >= 0 => $"the cell {CellReference.Name(row, column)}",
        "c" when row >= 0 => $"a cell of row {row + 1}",
        "row" when row >= 0 => $"row {row + 1}",
        _ => $"<{name}>",
    };
}

static class PartValues
{
    const NumberStyles Whole = NumberStyles.AllowLeadingWhite | NumberStyles.AllowTrailingWhite;

    // The name of a part in its package, as the messages give it ('xl/styles.xml').
    public static string NameOf(OpenXmlPart part) => part.Uri.OriginalString.TrimStart('/');

    // An unsigned whole number (xsd:unsignedInt).
    public static uint? UInt(string? text, string name, in PartElement element) =>
        string.IsNullOrEmpty(text) ? null
        : IsUInt(text, out uint number) ? number
        : throw Refused(text, name, element, $"which is not a whole number from 0 to {uint.MaxValue:N0}");

    // Whether the text is an unsigned whole number, and which.
    public static bool IsUInt(string text, out uint number) => uint.TryParse(text, Whole, CultureInfo.InvariantCulture, out number);

    // A floating-point number (xsd:double: INF, -INF and NaN too).
    public static double? Double(string? text, string name, in PartElement element) =>
        string.IsNullOrEmpty(text) ? null
        : IsDouble(text, out double number) ? number
        : throw Refused(text, name, element, "which is not a number");

    // Whether the text is a floating-point number, and which.
    public static bool IsDouble(string text, out double number) =>
        double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out number) || IsInfinity(text, out number);

    // The schema's spellings of the infinities, which .NET does not parse.
    static bool IsInfinity(string text, out double number)
    {
        number = text.Trim() switch
        {
            "INF" => double.PositiveInfinity,
            "-INF" => double.NegativeInfinity,
            _ => 0,
        };
        return number != 0;
    }

    // A flag (xsd:boolean: true, false, 1 or 0).
    public static bool? Bool(string? text, string name, in PartElement element) =>
        string.IsNullOrEmpty(text) ? null
        : text.Trim() switch
        {
            "true" or "1" => true,
            "false" or "0" => false,
            _ => throw Refused(text, name, element, "which is neither true nor false"),
        };

    // One of the values the schema names for the attribute.
    public static T? Named<T>(EnumValue<T>? value, string name, in PartElement element) where T : struct, IEnumValue, IEnumValueFactory<T> =>
        value is null || string.IsNullOrEmpty(value.InnerText) ? null
        : value.HasValue ? value.Value
        : throw Refused(value.InnerText ?? "", name, element, $"which is not one of the values of {name}");

    // The refusal of the text of the attribute `name` (or, for a name in
    // brackets such as "<v>", of the element's value) of the element.
    public static PackageRefused Refused(string text, string name, in PartElement element, string why) =>
        new(element.Part, name.StartsWith('<') ? $"holds {name}{OoxmlText.Shown(text)}</{name[1..]} in {element}, {why}"
                                               : $"holds {name}=\"{OoxmlText.Shown(text)}\" in {element}, {why}");
}
