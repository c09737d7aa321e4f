// One cell of a sheet's store as code and Cell objects reach it: its place,
// its value as .NET holds it (the kind each put_value overload gave it is
// kept: a bool stays a bool, an Int32 an Int32, a date its DateTime with its
// kind), its formula and its style. The entry holds none of these itself
// while its cell is in the store: they stay in the compact slots of the
// cell's row, and the store makes an entry only when one is asked for (see
// LiveEntries). A cell taken out of the store (its row or column deleted,
// the store copied over) keeps what it held in its entry, where its
// wrappers still read it. The typed getters read the value the way the
// cell's own getters do.
using System;
using System.Globalization;

namespace Varnox.Refhost;

public sealed class CellEntry : ObjectState
{
    internal CellEntry(CellStore store, int row, int column)
    {
        Store = store;
        Row = row;
        Column = column;
    }

    public readonly CellStore Store;
    public int Row;       // changed when rows or columns are inserted or deleted
    public int Column;
    public bool Removed;  // deleted from the sheet; its wrappers still read it
    public RefObject? Object;  // the .NET Cell of this entry, made once

    // What a removed cell holds.
    Value removedContent = Value.Null;
    string? removedFormula;
    int removedStyle;

    // Takes the cell out of the store with what it holds (the caller holds the store's lock).
    internal void Remove(Value content, string? formula, int style)
    {
        (removedContent, removedFormula, removedStyle) = (content, formula, style);
        Removed = true;
    }

    public Value Content
    {
        get { lock (Store) return Removed ? removedContent : Store.ContentAt(Row, Column); }
        set { lock (Store) if (Removed) removedContent = value; else Store.PutContent(Row, Column, value); }
    }

    public string? Formula  // with its leading '='
    {
        get { lock (Store) return Removed ? removedFormula : Store.FormulaAt(Row, Column); }
        set { lock (Store) if (Removed) removedFormula = value; else Store.PutFormula(Row, Column, value); }
    }

    public int StyleId  // the record of the cell's own style in its store's pool (StylePool); 0 for none
    {
        get { lock (Store) return Removed ? removedStyle : Store.StyleIdAt(Row, Column); }
        set { lock (Store) if (Removed) removedStyle = value; else Store.PutStyleId(Row, Column, value); }
    }

    // A cell object is a reference object: it is never copied as a value.
    public override ObjectState Clone() => this;

    public bool HasData
    {
        get { lock (Store) return Removed ? removedContent.Kind != ValueKind.Null || removedFormula is not null : Store.HasDataAt(Row, Column); }
    }

    // Values of Varnox.Tabrix.CellValueType.
    public const int TypeNull = 1, TypeNumeric = 2, TypeDateTime = 4, TypeString = 8, TypeBool = 16, TypeError = 32,
                     TypeUnknown = 0;

    public int ValueType
    {
        get { lock (Store) return Removed ? TypeOf(removedContent) : Store.ValueTypeAt(Row, Column); }
    }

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

    public bool Boolean => BooleanOf(Content);

    static bool BooleanOf(Value v) => v.Kind switch
    {
        ValueKind.Bool => v.Boolean,
        ValueKind.String => string.Equals(v.Text, "TRUE", StringComparison.OrdinalIgnoreCase),
        ValueKind.Null => false,
        _ => NumberOf(v) != 0,
    };

    // A date value as it is; a number as the OLE automation date it stands for.
    public ulong DateWord => DateWordOf(Content);

    static ulong DateWordOf(Value v) => v.Kind switch
    {
        ValueKind.DateTime => v.Date.Value,
        ValueKind.Integer or ValueKind.Double when NumberOf(v) is >= -657434 and < 2958466 => WordOf(DateTime.FromOADate(NumberOf(v))),
        _ => 0,
    };

    public string DisplayText => DisplayTextOf(Content);

    internal static string DisplayTextOf(Value v) => v.Kind switch
    {
        ValueKind.Null => "",
        ValueKind.String => v.Text,
        ValueKind.Bool => v.Boolean ? "TRUE" : "FALSE",
        ValueKind.Integer => v.IntegerKind == IntegerKind.UInt64
            ? v.Integer.ToString(CultureInfo.InvariantCulture)
            : v.AsInt64.ToString(CultureInfo.InvariantCulture),
        ValueKind.Double => v.Number.ToString(CultureInfo.InvariantCulture),
        ValueKind.DateTime => DateOf(v).ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture),
        ValueKind.Decimal => DecimalOf(v.Decimal).ToString(CultureInfo.InvariantCulture),
        _ => Variant.Describe(v),
    };

    public static decimal DecimalOf(NetDecimal d) =>
        new((int)d.Lo, (int)d.Mid, (int)d.Hi, (d.Flags & 0x80000000) != 0, (byte)((d.Flags >> 16) & 0xFF));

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
