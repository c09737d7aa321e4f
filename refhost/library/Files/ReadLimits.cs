// The most the file layer reads of one source, so that a hostile, huge or
// endless file or stream ends in a clear error within bounded memory and time
// instead of taking the process with it. The README states the same figures.
namespace Varnox.Refhost;

static class ReadLimits
{
    // Bytes of one file or stream read as a source: a workbook, CSV text, a
    // picture, the package of workbook metadata.
    public const long SourceBytes = 64L << 20;

    // Inflated bytes of one part of a zip package, and of all its parts.
    public const long PartBytes = 32L << 20;
    public const long PackageBytes = 64L << 20;

    // How many times its compressed size a part may inflate to, once it has
    // given more than RatioGrace bytes (small parts compress as they like).
    public const long PartRatio = 100;
    public const long RatioGrace = 1L << 20;

    // A size as the messages write it.
    public static string Text(long bytes) => $"{bytes >> 20} MiB";
}
