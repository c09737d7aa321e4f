// The most the file layer reads of one source, so that a hostile, huge or
// endless file or stream ends in a clear error within bounded memory and time
// instead of taking the process with it, while the workbooks real writers
// make open whole. Saves keep within the same bounds (SavedBounds), so every
// file the library writes reads again. The README states the same figures.
//
// What a workbook costs to open follows what its parts hold, not the bytes
// of its file, so a package is bounded by what its parts inflate to and by
// how many elements they hold, both for each byte of the package, past a
// grace that any package may use, however well it compresses:
//   inflated bytes  <= InflateGrace + InflatePerByte * size, at most MostInflated
//   elements        <= ElementGrace + ElementsPerByte * size
// Real workbooks stay far within both. Written by this library or by
// openpyxl, sheets of numbers, of distinct short strings, of one repeated
// value, of booleans, of formulas or of row heights inflate 3.7 to 20.6 times
// their compressed size and hold 0.15 to 1.01 elements for each compressed
// byte (one repeated number: 1.01; distinct floats: 0.15); 1,048,576 rows by
// 10 columns of random numbers take about 140 MB, and their sheet part
// inflates to about 550 MB. A file crafted to inflate (a zip bomb, millions
// of empty or identical elements, millions of shared strings in a few
// kilobytes) passes a bound at once and is refused, naming the part being
// read and the bound. What opening a package within the bounds costs thus
// follows its size: a reader keeps no more than its elements and their
// text, and both are bounded for each byte of the file.
namespace Varnox.Refhost;

static class ReadLimits
{
    // Bytes of one file or stream read as a source: a workbook, CSV text, a
    // picture, the package of workbook metadata. A million rows of ten
    // random numbers take about 140 MB as XLSX and 190 MB as CSV.
    public const long SourceBytes = 256L << 20;

    // What the parts of a package may inflate to together: the grace, and as
    // many bytes more for each byte of the package; and the most in any case
    // (which bounds the time an open takes).
    public const long InflateGrace = 32L << 20;
    public const long InflatePerByte = 32;
    public const long MostInflated = 2L << 30;

    // How many elements the XML parts of a package may hold together.
    public const long ElementGrace = 1L << 20;
    public const long ElementsPerByte = 4;

    // How deep the elements of an XML part may nest (the parts real writers
    // make nest under 20): deeper is refused before any parser that
    // recurses sees the part.
    public const int MaxDepth = 256;

    public static long InflatedBytes(long packageBytes) =>
        System.Math.Min(MostInflated, InflateGrace + InflatePerByte * packageBytes);

    public static long Elements(long packageBytes) => ElementGrace + ElementsPerByte * packageBytes;

    // A size as the messages write it: whole MiB or GiB where it is one, else bytes.
    public static string Text(long bytes) =>
        bytes % (1L << 30) == 0 && bytes > 0 ? $"{bytes >> 30} GiB"
        : bytes % (1L << 20) == 0 && bytes > 0 ? $"{bytes >> 20} MiB"
        : $"{bytes.ToString("N0", System.Globalization.CultureInfo.InvariantCulture)} bytes";
}
