// The document properties of a workbook: its built-in collection keeps the
// built-in properties in its bag (title, author, dates ...), its custom
// collection keeps one DocumentProperty per added property as the items of
// its item store (one linked to content keeps its source). A property's
// type follows the kind of value it holds, so a value set later changes it
// as the library does. The worksheet collection hands out the workbook's own
// two collections.
using System;
using System.Collections.Generic;
using System.Globalization;

namespace Varnox.Refhost;

static class DocumentProperties
{
    const string Ns = "Varnox.Tabrix.Properties.";
    public const string BuiltInType = Ns + "BuiltInDocumentPropertyCollection";
    public const string CustomType = Ns + "CustomDocumentPropertyCollection";
    const string BaseType = Ns + "DocumentPropertyCollection";
    const string PropertyType = Ns + "DocumentProperty";
    const string BuiltIn = "BuiltInDocumentProperties", Custom = "CustomDocumentProperties";

    // PropertyType values.
    const int Boolean = 0, DateTimeKind = 1, Double = 2, Number = 3, Text = 4, Blob = 5;

    internal static void Register()
    {
        Behaviours.Add(Worksheets.WorkbookType, "get_" + BuiltIn, inv => Behaviours.Object(BuiltInOf(inv.This())));
        Behaviours.Add(Worksheets.WorkbookType, "get_" + Custom, inv => Behaviours.Object(CustomOf(inv.This())));
        Behaviours.Add(Worksheets.CollectionType, "get_" + BuiltIn, inv => Behaviours.Object(SheetsOwner(inv, BuiltIn, BuiltInType)));
        Behaviours.Add(Worksheets.CollectionType, "get_" + Custom, inv => Behaviours.Object(SheetsOwner(inv, Custom, CustomType)));

        Behaviours.Add(CustomType, "call_000_Add", inv => Add(inv, CellEntry.OfText(inv.TextArg(1))));
        Behaviours.Add(CustomType, "call_001_Add", inv => Add(inv, CellEntry.OfInt32(inv.IntArg(1))));
        Behaviours.Add(CustomType, "call_002_Add", inv => Add(inv, CellEntry.OfDateWord(unchecked((ulong)inv.Args.Value(1).Integer))));
        Behaviours.Add(CustomType, "call_003_Add", inv => Add(inv, CellEntry.OfBool(inv.BoolArg(1))));
        Behaviours.Add(CustomType, "call_004_Add", inv => Add(inv, CellEntry.OfDouble(inv.RealArg(1))));
        Behaviours.Add(CustomType, "call_000_AddLinkToContent", inv =>
        {
            RefObject property = Put(inv.This(), inv.TextArg(0), Value.Null);
            Owned.Put(property, "IsLinkedToContent", Behaviours.Bool(true));
            Owned.Put(property, "Source", Behaviours.Str(inv.TextArg(1)));
            return Behaviours.Object(property);
        });
        // The base collection's members serve the derived ones with their own handle.
        Behaviours.Add(BaseType, "call_000_Get", inv => Behaviours.Object(Named(inv.This(), inv.TextArg(0))));
        Behaviours.Add(BaseType, "call_001_Get", inv => Behaviours.Object(Owned.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(BaseType, "call_000_IndexOf", inv => Behaviours.Integer(IndexOf(inv.This(), inv.TextArg(0))));
        Behaviours.Add(BuiltInType, "call_000_Get", inv => Behaviours.Object(Owned.At(inv.This(), inv.IntArg(0))));

        Behaviours.Add(PropertyType, "get_Type", inv => Behaviours.Enum(TypeOf(ValueOf(inv.This()))));
        Behaviours.Add(PropertyType, "call_000_ToInt", inv => Behaviours.Integer(checked((int)Math.Round(CellEntry.NumberOf(Convertible(inv))))));
        Behaviours.Add(PropertyType, "call_000_ToDouble", inv => Behaviours.Real(CellEntry.NumberOf(Convertible(inv))));
        Behaviours.Add(PropertyType, "call_000_ToBool", inv => Behaviours.Bool(CellEntry.NumberOf(Convertible(inv)) != 0));
        Behaviours.Add(PropertyType, "call_000_ToDateTime", inv => ToDate(ValueOf(inv.This())));
    }

    public static RefObject BuiltInOf(RefObject workbook) => Owned.Child(workbook, BuiltIn, BuiltInType);

    public static RefObject CustomOf(RefObject workbook) => Owned.Child(workbook, Custom, CustomType);

    // The workbook's collection when the sheets belong to one; else the sheets' own.
    static RefObject SheetsOwner(Invocation inv, string property, string type) =>
        Worksheets.WorkbookOf(inv.This()) is RefObject workbook ? Owned.Child(workbook, property, type)
            : Owned.Child(inv.This(), property, type);

    // The custom properties in order: their names and values.
    public static List<(string Name, Value Value)> Customs(RefObject workbook)
    {
        var list = new List<(string, Value)>();
        foreach (RefObject? p in Owned.Elements(CustomOf(workbook)))
            if (p is not null) list.Add((Owned.Text(p, "Name") ?? "", ValueOf(p)));
        return list;
    }

    // Adds (or, for a name it holds, sets) a custom property; the property.
    public static RefObject Put(RefObject collection, string? name, Value value)
    {
        if (string.IsNullOrEmpty(name)) throw new ArgumentException("The name of a property must not be empty.", nameof(name));
        RefObject? property = Named(collection, name);
        if (property is null)
        {
            property = new RefObject(PropertyType, false);
            Owned.Put(property, "Name", Behaviours.Str(name));
            Owned.Append(collection, property);
        }
        Owned.Put(property, "Value", Behaviours.Variant(value));
        return property;
    }

    // Puts each of the properties as Put does, finding those put before by
    // name in one lookup each (a file's properties, however many).
    public static void PutAll(RefObject collection, IEnumerable<(string Name, Value Value)> properties)
    {
        var named = new Dictionary<string, RefObject>(StringComparer.OrdinalIgnoreCase);
        foreach (RefObject? p in Owned.Elements(collection))
            if (p is not null && Owned.Text(p, "Name") is string existing) named.TryAdd(existing, p);
        foreach ((string name, Value value) in properties)
        {
            if (string.IsNullOrEmpty(name)) throw new ArgumentException("The name of a property must not be empty.", nameof(name));
            if (!named.TryGetValue(name, out RefObject? property))
            {
                named[name] = property = new RefObject(PropertyType, false);
                Owned.Put(property, "Name", Behaviours.Str(name));
                Owned.Append(collection, property);
            }
            Owned.Put(property, "Value", Behaviours.Variant(value));
        }
    }

    static Stored Add(Invocation inv, Value value) => Behaviours.Object(Put(inv.This(), inv.TextArg(0), value));

    // Names compare without regard to case, as the library's do.
    static RefObject? Named(RefObject collection, string? name) => Owned.FirstWhere(collection, p => Owned.IsNamed(p, name));

    static int IndexOf(RefObject collection, string? name) => Owned.IndexWhere(collection, p => Owned.IsNamed(p, name));

    static Value ValueOf(RefObject property) => Owned.Get(property, "Value")?.Variant ?? Value.Null;

    static int TypeOf(Value value) => value.Kind switch
    {
        ValueKind.Bool => Boolean,
        ValueKind.DateTime or ValueKind.DateTimeOffset => DateTimeKind,
        ValueKind.Double or ValueKind.Decimal => Double,
        ValueKind.Integer => Number,
        ValueKind.Bytes => Blob,
        _ => Text,
    };

    // A value that stands for a number; a text that does not is refused.
    static Value Convertible(Invocation inv)
    {
        Value v = ValueOf(inv.This());
        if (v.Kind == ValueKind.String && !double.TryParse(v.Text, NumberStyles.Float, CultureInfo.InvariantCulture, out _))
            throw new FormatException($"The value '{v.Text}' of the property is not a number.");
        return v;
    }

    static Stored ToDate(Value v) => v.Kind switch
    {
        ValueKind.DateTime => Behaviours.DateTimeWord(v.Date.Value),
        ValueKind.String when DateTime.TryParse(v.Text, CultureInfo.InvariantCulture, DateTimeStyles.RoundtripKind, out DateTime d) =>
            Behaviours.DateTimeWord(CellEntry.WordOf(d)),
        _ => throw new InvalidCastException("The value of the property is not a date."),
    };
}
