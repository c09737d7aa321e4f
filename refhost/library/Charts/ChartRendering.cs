// Chart.to_image and to_pdf: the chart rendered as a blank image of its size
// (PNG or JPEG) or as a one-page PDF, written to a file or a stream. The
// whole file is made before the target is touched; an image type this
// library does not write is refused before anything is written.
using System;
using System.IO;

namespace Varnox.Refhost;

static class ChartRendering
{
    // Values of Drawing.ImageType.
    public const int Jpeg = 5, Png = 6;

    static ChartModel.Place Place(Invocation inv) =>
        ChartModel.PlaceOf(inv.This()) ?? throw new InvalidOperationException("The chart does not belong to a worksheet.");

    public static void Register()
    {
        const string Chart = ChartModel.ChartType;
        Behaviours.Add(Chart, "call_000_ToImage", inv => Image(inv, OfFileName(inv.TextArg(0))));
        Behaviours.Add(Chart, inv => Image(inv, inv.IntArg(1)), "call_001_ToImage", "call_004_ToImage");
        Behaviours.Add(Chart, inv => Image(inv, JpegOfQuality(inv.Args.Value(1).Integer)), "call_002_ToImage", "call_003_ToImage");
        // The options say nothing of the image type here: a file takes it
        // from its name, a stream is PNG.
        Behaviours.Add(Chart, "call_005_ToImage", inv => Image(inv, OfFileName(inv.TextArg(0))));
        Behaviours.Add(Chart, "call_006_ToImage", inv => Image(inv, Png));

        Behaviours.Add(Chart, inv => Write(inv, PdfPage.Blank(Points(Place(inv).Width), Points(Place(inv).Height))),
                       "call_000_ToPdf", "call_002_ToPdf");
        Behaviours.Add(Chart, inv => Write(inv, PdfPage.Blank(inv.RealArg(1), inv.RealArg(2))), "call_001_ToPdf", "call_003_ToPdf");
    }

    static double Points(int pixels) => CellStore.PixelsToPoints(pixels);

    public static int OfFileName(string? fileName) =>
        Path.GetExtension(fileName ?? throw new ArgumentNullException("image_file")).ToLowerInvariant() switch
        {
            ".png" or "" => Png,
            ".jpg" or ".jpeg" => Jpeg,
            _ => throw new NotSupportedException(
                $"Rendering a chart to '{fileName}' is not supported: this library writes PNG and JPEG images only."),
        };

    static int JpegOfQuality(long quality) =>
        quality is >= 0 and <= 100 ? Jpeg
            : throw new ArgumentOutOfRangeException("jpeg_quality", quality, "The JPEG quality must be between 0 and 100.");

    static Stored? Image(Invocation inv, int imageType)
    {
        ChartModel.Place place = Place(inv);
        return Image(inv, imageType, place.Width, place.Height);
    }

    // A blank image of the type and size to the first argument.
    public static Stored? Image(Invocation inv, int imageType, int width, int height)
    {
        byte[] bytes = imageType switch
        {
            Png => ImageFiles.Png(width, height),
            Jpeg => ImageFiles.Jpeg(width, height),
            _ => throw new NotSupportedException(
                $"Rendering a chart as image type {imageType} is not supported: this library writes PNG and JPEG images only."),
        };
        return Write(inv, bytes);
    }

    // The bytes to the file name or stream of the first argument.
    public static Stored? Write(Invocation inv, byte[] bytes)
    {
        Stored target = inv.Args.Value(0);
        if (target.Kind == StoredKind.Stream)
        {
            using Stream stream = ArgumentStreams.Open(target, "stream");
            stream.Write(bytes);
        }
        else
        {
            File.WriteAllBytes(inv.TextArg(0) ?? throw new ArgumentNullException("file_name"), bytes);
        }
        return null;
    }
}
