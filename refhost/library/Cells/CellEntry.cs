// One cell of a sheet's store: its place, its value as .NET holds it (the
// kind each put_value overload gave it is kept: a bool stays a bool, an
// Int32 an Int32, a date its DateTime with its kind), its formula and its
// style. The typed getters read the value the way the cell's own getters do.
using System;
using System.Globalization;

namespace Varnox.Refhost;

public sealed class CellEntry : ObjectState
{
    public CellEntry(CellStore store, int row, int column)
    {
        Store = store;
        Row = row;
        Column = column;
    }

    public readonly CellStore Store;
    public int Row;       // changed when rows or columns are inserted or deleted
    public int Column;
    public bool Removed;  // deleted from the sheet; its wrappers still read it
    public Value Content = Value.Null;
    public string? Formula;  // with its leading '='
    public RefObject? Object;  // the .NET Cell of this entry, made once
    public RefObject? Style;   // the cell's own style, a copy no one else holds; null for none

    // A cell object is a reference object: it is never copied as a value.
    public override ObjectState Clone() => this;

    public bool HasData => Content.Kind != ValueKind.Null || Formula is not null;

    // Values of Varnox.Tabrix.CellValueType.
    public const int TypeNull = 1, TypeNumeric = 2, TypeDateTime = 4, TypeString = 8, TypeBool = 16, TypeError = 32,
                     TypeUnknown = 0;

    public int ValueType => TypeOf(Content);

    public static int TypeOf(Value value) => value.Kind switch
    {
        ValueKind.Null => TypeNull,
        ValueKind.Integer or ValueKind.Double or ValueKind.Decimal => TypeNumeric,
        ValueKind.DateTime or ValueKind.DateTimeOffset => TypeDateTime,
        ValueKind.String => ErrorValues.Is(value) ? TypeError : TypeString,
        ValueKind.Bool => TypeBool,
        _ => TypeUnknown,
    };

    public bool IsNumeric => ValueType == TypeNumeric;

    // The DateTime of a date value, its kind kept.
    public static DateTime DateOf(Value v)
    {
        ulong word = v.Date.Value;
        return new DateTime((long)(word & 0x3FFFFFFFFFFFFFFF), (DateTimeKind)(word >> 62));
    }

    public static ulong WordOf(DateTime date) => (ulong)date.Ticks | ((ulong)date.Kind << 62);

    public double Number => NumberOf(Content);

    // The number a value stands for: a date as its OLE automation date, a
    // boolean as 1 or 0, a text by its invariant form; 0 for anything else.
    public static double NumberOf(Value v) => v.Kind switch
    {
        ValueKind.Integer => v.IntegerKind == IntegerKind.UInt64 ? v.Integer : (double)v.AsInt64,
        ValueKind.Double => v.Number,
        ValueKind.Bool => v.Boolean ? 1 : 0,
        ValueKind.DateTime => DateOf(v).ToOADate(),
        ValueKind.String => double.TryParse(v.Text, NumberStyles.Float, CultureInfo.InvariantCulture, out double d) ? d : 0,
        _ => 0,
    };

    public bool Boolean => Content.Kind switch
    {
        ValueKind.Bool => Content.Boolean,
        ValueKind.String => string.Equals(Content.Text, "TRUE", StringComparison.OrdinalIgnoreCase),
        ValueKind.Null => false,
        _ => Number != 0,
    };

    // A date value as it is; a number as the OLE automation date it stands for.
    public ulong DateWord => Content.Kind switch
    {
        ValueKind.DateTime => Content.Date.Value,
        ValueKind.Integer or ValueKind.Double when Number is >= -657434 and < 2958466 => WordOf(DateTime.FromOADate(Number)),
        _ => 0,
    };

    public string DisplayText => Content.Kind switch
    {
        ValueKind.Null => "",
        ValueKind.String => Content.Text,
        ValueKind.Bool => Content.Boolean ? "TRUE" : "FALSE",
        ValueKind.Integer => Content.IntegerKind == IntegerKind.UInt64
            ? Content.Integer.ToString(CultureInfo.InvariantCulture)
            : Content.AsInt64.ToString(CultureInfo.InvariantCulture),
        ValueKind.Double => Content.Number.ToString(CultureInfo.InvariantCulture),
        ValueKind.DateTime => DateOf(Content).ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture),
        _ => Variant.Describe(Content),
    };

    public string Name => CellReference.Name(Row, Column);

    // Values of the put_value overloads.
    public static Value OfBool(bool b) => new() { Kind = ValueKind.Bool, Boolean = b };
    public static Value OfInt32(int n) => new() { Kind = ValueKind.Integer, IntegerKind = IntegerKind.Int32, Integer = unchecked((ulong)(long)n) };
    public static Value OfInt64(long n) => new() { Kind = ValueKind.Integer, IntegerKind = IntegerKind.Int64, Integer = unchecked((ulong)n) };
    public static Value OfDouble(double d) => new() { Kind = ValueKind.Double, Number = d };
    public static Value OfText(string? text) => text is null ? Value.Null : new() { Kind = ValueKind.String, Text = text };
    public static Value OfDateWord(ulong word) => new() { Kind = ValueKind.DateTime, Date = new DateTimeRecord { Value = word } };

    // A string put with is_converted: a number or a boolean when it reads as one.
    public static Value Converted(string? text)
    {
        if (text is null) return Value.Null;
        string t = text.Trim();
        if (int.TryParse(t, NumberStyles.Integer, CultureInfo.InvariantCulture, out int n)) return OfInt32(n);
        if (double.TryParse(t, NumberStyles.Float, CultureInfo.InvariantCulture, out double d)) return OfDouble(d);
        if (bool.TryParse(t, out bool b)) return OfBool(b);
        return OfText(text);
    }
}
