// What a picture is made from: the image bytes of a stream or file argument,
// kept as the picture's data with its image type and its own size, the
// shape's size being that size scaled by percentages.
using System;
using System.IO;

namespace Varnox.Refhost;

static class PictureContent
{
    // The image of argument `index`: a stream read to its end, or the file a
    // name names.
    public static byte[] Read(Invocation inv, int index)
    {
        string parameter = inv.Args.Value(index).Kind == StoredKind.Stream ? "stream" : "file_name";
        using Stream input = Sources.Open(inv, index, parameter);
        using MemoryStream bytes = Sources.Copy(input);
        return ImageData.Checked(bytes.ToArray(), parameter);
    }

    // The image as the picture's data; the shape takes the image's size in
    // the scales given (percentages), unless `sized` (the factory gave a size).
    public static Action<RefObject> Holding(byte[]? data, int widthScale = 100, int heightScale = 100, bool sized = false)
    {
        if (widthScale < 0 || heightScale < 0) throw new ArgumentException("A scale must not be negative.");
        return picture =>
        {
            Worksheets.Put(picture, "Data", Bytes(data));
            int type = data is null ? ImageData.Unknown : ImageData.TypeOf(data);
            Worksheets.Put(picture, "ImageType", Behaviours.Enum(type));
            var (width, height) = data is null ? (0, 0) : ImageData.SizeOf(data);
            Worksheets.Put(picture, "OriginalWidth", Behaviours.Integer(width));
            Worksheets.Put(picture, "OriginalHeight", Behaviours.Integer(height));
            Worksheets.Put(picture, "WidthScale", Behaviours.Integer(widthScale));
            Worksheets.Put(picture, "HeightScale", Behaviours.Integer(heightScale));
            if (!sized) ShapePlacing.Size(picture, (int)((long)height * heightScale / 100), (int)((long)width * widthScale / 100));
        };
    }

    public static Stored Bytes(byte[]? data) =>
        new() { Kind = StoredKind.Bytes, Null = data is null, Bytes = data ?? Array.Empty<byte>() };

    // A byte array argument; null for None.
    public static byte[]? BytesArg(Invocation inv, int index) => inv.Args.Value(index) is { Null: false } b ? b.Bytes : null;
}
