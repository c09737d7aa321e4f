// The options of delimited text files: TxtLoadOptions and TxtSaveOptions
// start with the separator of their format (a tab for TSV, else a comma),
// quotes as text qualifier and numbers converted when read; the separator's
// two forms (a character and a string) are one setting; an encoding is a
// name .NET knows, checked when it is set. TextFormat gives what the file
// layer reads and writes with.
using System;
using System.Text;

namespace Varnox.Refhost;

static class TextOptions
{
    public const string LoadType = "Varnox.Tabrix.TxtLoadOptions";
    public const string SaveType = "Varnox.Tabrix.TxtSaveOptions";
    const string AbstractLoadType = "Varnox.Tabrix.AbstractTextLoadOptions";

    const int Csv = 1, Tsv = 11;

    public static void Register()
    {
        Constructors(LoadType, "LoadFormat", load: true);
        Constructors(SaveType, "SaveFormat", load: false);
        foreach (string type in new[] { LoadType, SaveType })
        {
            Behaviours.Add(type, "set_Separator", inv => SetSeparator(inv, ((char)inv.Args.Value(0).Integer).ToString()));
            Behaviours.Add(type, "set_SeparatorString", inv =>
                SetSeparator(inv, inv.TextArg(0) is { Length: > 0 } s ? s : throw new ArgumentException("The separator is empty.")));
        }
        Behaviours.Add(SaveType, "set_Encoding", SetEncoding);
        Behaviours.Add(AbstractLoadType, "set_Encoding", SetEncoding);
    }

    static void Constructors(string type, string formatProperty, bool load)
    {
        string name = type[(type.LastIndexOf('.') + 1)..];
        Behaviours.Add(type, $"ctor_000_{name}", _ => New(type, formatProperty, Csv, load));
        Behaviours.Add(type, $"ctor_001_{name}", inv => New(type, formatProperty, inv.IntArg(0), load));
    }

    static Stored New(string type, string formatProperty, int format, bool load)
    {
        var options = new RefObject(type, false);
        Put(options, formatProperty, Behaviours.Enum(format));
        PutSeparator(options, format == Tsv ? "\t" : ",");
        if (load)
        {
            Put(options, "HasTextQualifier", Behaviours.Bool(true));
            Put(options, "TextQualifier", Char('"'));
            Put(options, "ConvertNumericData", Behaviours.Bool(true));
        }
        return Behaviours.Object(options);
    }

    static Stored? SetSeparator(Invocation inv, string separator)
    {
        PutSeparator(inv.This(), separator);
        return null;
    }

    static void PutSeparator(RefObject options, string separator)
    {
        Put(options, "SeparatorString", Behaviours.Str(separator));
        Put(options, "Separator", Char(separator[0]));
    }

    static Stored? SetEncoding(Invocation inv)
    {
        string? name = inv.TextArg(0);
        if (name is not null) EncodingNamed(name);  // an unknown name is refused here, not when a file is made
        Put(inv.This(), "Encoding", Behaviours.Str(name));
        return null;
    }

    static Encoding EncodingNamed(string name) => Encoding.GetEncoding(name);

    // The layout a save writes with: the options' own for TxtSaveOptions, else
    // the format's separator, UTF-8 and the normal quoting.
    public static TextFormat ToSave(RefObject? options, int format)
    {
        if (options?.TypeName != SaveType) return Default(format);
        TextQuoting quoting = Value(options, "AlwaysQuoted") is { Integer: not 0 } ? TextQuoting.Always
            : (TextQuoting)(Value(options, "QuoteType")?.Integer ?? 0);
        return new TextFormat(Separator(options, format), EncodingOf(options), quoting);
    }

    // The layout a load reads with: the options' own for TxtLoadOptions.
    public static TextFormat ToLoad(RefObject? options, int format)
    {
        if (options?.TypeName != LoadType) return Default(format);
        char? qualifier = Value(options, "HasTextQualifier") is { Integer: not 0 }
            ? (char)(Value(options, "TextQualifier")?.Integer ?? '"') : null;
        bool convert = Value(options, "ConvertNumericData") is { Integer: not 0 };
        return new TextFormat(Separator(options, format), EncodingOf(options), Qualifier: qualifier, ConvertValues: convert);
    }

    static TextFormat Default(int format) => format == Tsv ? TextFormat.Tab : TextFormat.Comma;

    static string Separator(RefObject options, int format) =>
        Value(options, "SeparatorString") is { Null: false, Text.Length: > 0 } s ? s.Text : Default(format).Separator;

    static Encoding? EncodingOf(RefObject options) =>
        Value(options, "Encoding") is { Null: false } name ? EncodingNamed(name.Text) : null;

    static Stored Char(char unit) => new() { Kind = StoredKind.Char, Null = false, Integer = unit, Text = unit.ToString() };

    static Stored? Value(RefObject options, string property) => Bags.Get(options, property);

    static void Put(RefObject options, string property, Stored value) => Worksheets.Put(options, property, value);
}
