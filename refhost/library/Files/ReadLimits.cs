// The most the file layer reads of one source, so that a hostile, huge or
// endless file or stream ends in a clear error within bounded memory and time
// instead of taking the process with it. Saves keep within the same bounds
// (SavedBounds), so every file the library writes reads again. The README
// states the same figures.
namespace Varnox.Refhost;

static class ReadLimits
{
    // Bytes of one file or stream read as a source: a workbook, CSV text, a
    // picture, the package of workbook metadata.
    public const long SourceBytes = 64L << 20;

    // Inflated bytes of one part of a zip package, and of all its parts.
    public const long PartBytes = 32L << 20;
    public const long PackageBytes = 64L << 20;

    // How many times its compressed size a part refused for its size must
    // inflate to for the refusal to call it a bomb.
    public const long PartRatio = 100;

    // How deep the elements of an XML part may nest (the parts real writers
    // make nest under 20): deeper is refused before any parser that
    // recurses sees the part.
    public const int MaxDepth = 256;

    // A size as the messages write it.
    public static string Text(long bytes) => $"{bytes >> 20} MiB";
}
