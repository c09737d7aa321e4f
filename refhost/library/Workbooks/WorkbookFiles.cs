// Workbooks to and from files: Workbook.save writes every sheet as XLSX or
// the first sheet as CSV or tab-delimited text, to a path or a stream; the
// constructors that take a file or a stream open XLSX (known by its zip
// signature or its extension), CSV or TSV into sheets and cells. Text files
// are laid out as their text options say; XLSX files count dates in the
// workbook's date system and open on its active sheet. Any other format is
// refused with NotSupportedException before anything is written, and a save
// to a path replaces the file only once the new one is whole, so a failed
// save leaves the old file as it was and is never reported as done.
using System;
using System.Collections.Generic;
using System.IO;

namespace Varnox.Refhost;

static class WorkbookFiles
{
    // Values shared by SaveFormat, LoadFormat and FileFormatType.
    const int Auto = 0, Csv = 1, Xlsx = 6, Tsv = 11;

    const string Book = Worksheets.WorkbookType;

    public static void Register()
    {
        Behaviours.Add(Book, "ctor_002_Workbook", inv => Open(inv, 0, null));
        Behaviours.Add(Book, "ctor_003_Workbook", inv => Open(inv, 0, null));
        Behaviours.Add(Book, "ctor_004_Workbook", inv => Open(inv, 0, Options(inv, 1, "load_options")));
        Behaviours.Add(Book, "ctor_005_Workbook", inv => Open(inv, 0, Options(inv, 1, "load_options")));

        Behaviours.Add(Book, "call_000_Save", inv => Save(inv, SaveKind(inv.IntArg(1), inv.TextArg(0)), null));
        Behaviours.Add(Book, "call_001_Save", inv => Save(inv, SaveKind(Auto, inv.TextArg(0)), null));
        Behaviours.Add(Book, "call_002_Save", inv => SaveWithOptions(inv, inv.TextArg(0)));
        Behaviours.Add(Book, "call_003_Save", inv => Save(inv, SaveKind(inv.IntArg(1), null), null));
        Behaviours.Add(Book, "call_004_Save", inv => SaveWithOptions(inv, null));

        // Options made without a format report their own; those made with one
        // keep it as every constructor keeps an argument its class reports
        // (the text options' constructors are TextOptions').
        OptionsConstructor("Varnox.Tabrix.OoxmlSaveOptions", "SaveFormat", Xlsx);
        OptionsConstructor("Varnox.Tabrix.LoadOptions", "LoadFormat", Auto);
    }

    static Stored? SaveWithOptions(Invocation inv, string? fileName)
    {
        RefObject options = Options(inv, 1, "save_options");
        return Save(inv, SaveKind(SaveFormatOf(options), fileName), options);
    }

    static void OptionsConstructor(string type, string property, int ownFormat)
    {
        string name = type[(type.LastIndexOf('.') + 1)..];
        Behaviours.Add(type, $"ctor_000_{name}", _ => NewOptions(type, property, ownFormat));
    }

    static Stored NewOptions(string type, string property, int format)
    {
        var options = new RefObject(type, false);
        Worksheets.Put(options, property, Behaviours.Enum(format));
        return Behaviours.Object(options);
    }

    static RefObject Options(Invocation inv, int index, string parameter) =>
        inv.ObjectArg(index) ?? throw new ArgumentNullException(parameter);

    // The format options stand for: the one they were made with, else their class's own.
    static int? StoredFormat(RefObject options, string property) =>
        Bags.Get(options, property) is Stored v ? (int)v.Integer : null;

    static int SaveFormatOf(RefObject options) => StoredFormat(options, "SaveFormat") ?? options.TypeName switch
    {
        "Varnox.Tabrix.OoxmlSaveOptions" => Xlsx,
        "Varnox.Tabrix.TxtSaveOptions" => Csv,
        _ => throw Unsupported($"Saving with {options.TypeName}"),
    };

    static int LoadFormatOf(RefObject options) => StoredFormat(options, "LoadFormat") ?? options.TypeName switch
    {
        "Varnox.Tabrix.LoadOptions" => Auto,
        "Varnox.Tabrix.TxtLoadOptions" => Csv,
        _ => throw Unsupported($"Loading with {options.TypeName}"),
    };

    static NotSupportedException Unsupported(string what) =>
        new($"{what} is not supported: this library reads and writes XLSX, CSV and TSV files only.");

    static bool Handled(int format) => format is Xlsx or Csv or Tsv;

    // The format a save writes; AUTO takes it from the file name's extension.
    static int SaveKind(int format, string? fileName) => format switch
    {
        Xlsx or Csv or Tsv => format,
        Auto when fileName is not null => KindOfExtension(fileName) ?? throw Unsupported($"Saving a file named '{fileName}'"),
        _ => throw Unsupported($"Saving in format {format}"),
    };

    static int? KindOfExtension(string fileName) =>
        FormatTable.OfFileName(fileName)?.SaveFormat is int format && Handled(format) ? format : null;

    static Stored? Save(Invocation inv, int format, RefObject? options)
    {
        List<SheetContent> sheets = WorkbookContent.Of(inv.This(), formatting: format == Xlsx);
        // A file holds at least one sheet: a workbook whose sheets are all removed has nothing to save.
        if (sheets.Count == 0)
            throw new NotSupportedException("The workbook cannot be saved: it holds no worksheet, and a file holds at least one.");
        // The whole file is made before the target is touched: a value that
        // cannot be saved leaves no half-written file.
        using var bytes = new MemoryStream();
        if (format == Xlsx)
        {
            int active = ActiveSheet.ToSave(inv.This());
            XlsxFormat.Write(bytes, sheets, WorkbookDocumentInfo.Of(inv.This()), WorkbookDateSystem.Is1904(inv.This()),
                             WorkbookLook.ContentOf(inv.This()), active);
        }
        else CsvFormat.Write(bytes, sheets[0], TextOptions.ToSave(options, format));
        SavedBounds.Check(bytes, package: format == Xlsx);
        bytes.Position = 0;
        ArgumentStreams.WriteAll(inv, 0, bytes, "file_name");
        return null;
    }

    // A workbook read from the file or stream argument at `index`.
    static Stored Open(Invocation inv, int index, RefObject? options)
    {
        int format = options is null ? Auto : LoadFormatOf(options);
        if (format != Auto && !Handled(format)) throw Unsupported($"Loading format {format}");
        string? fileName = inv.Args.Value(index).Kind == StoredKind.Stream ? null : inv.TextArg(index);
        using Stream source = Sources.Open(inv, index, "file");
        Stream whole = Sources.Peek(source, 8, out byte[] head);
        int kind = LoadKind(format, fileName, head);
        if (kind != Xlsx)
        {
            // A text's cells go straight to the sheet as they are read.
            RefObject text = WorkbookContent.NewWorkbook(kind, [new SheetContent("Sheet1")]);
            CellStore store = CellStore.Of(WorkbookContent.CellsOf(Worksheets.At(Worksheets.Of(text), 0)));
            CsvFormat.Read(whole, TextOptions.ToLoad(options, kind), (row, column, content) => WorkbookContent.Put(store, row, column, content));
            return Behaviours.Object(text);
        }
        // The cells of each sheet go from the file straight into its store.
        using XlsxBookReader book = XlsxBookReader.Open(whole);
        RefObject workbook = WorkbookContent.NewWorkbook(kind, book.SheetNames, (i, put) =>
        {
            var content = new SheetContent(book.SheetNames[i]);
            book.ReadSheet(i, content, put);
            return content;
        }, book.Defaults.Font);
        WorkbookDocumentInfo.Restore(workbook, book.Info);
        if (book.Date1904) WorkbookDateSystem.Set1904(workbook, true);
        ActiveSheet.Restore(workbook, book.ActiveSheet);
        WorkbookLook.Restore(workbook, book.Defaults);
        return Behaviours.Object(workbook);
    }

    // XLSX for a zip package, else the format of the name's extension (.xlsx,
    // .csv, .tsv); a named format as named. Anything else is not a file this
    // library reads. An OLE compound file (an encrypted workbook, a legacy
    // .xls one) goes to the XLSX reader too, whatever its name, which
    // refuses it saying what it is.
    static int LoadKind(int format, string? fileName, byte[] head)
    {
        if (format != Auto) return format;
        if (FormatDetection.IsZip(head) || CompoundDirectory.IsCompound(head)) return Xlsx;
        // a name ending in .xlsx that is no zip package: the reader says what is wrong
        return (fileName is null ? null : KindOfExtension(fileName))
            ?? throw Unsupported(fileName is null ? "Loading a stream of unknown format"
                                                  : $"Loading the file '{fileName}' of unknown format");
    }
}
