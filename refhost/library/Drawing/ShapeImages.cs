// Shape.ToImage: a white image of the shape's size, written to a stream or
// a file; as a PNG, or a BMP where the image type asks for one. The options
// overloads render PNG.
using System;
using System.IO;

namespace Varnox.Refhost;

static class ShapeImages
{
    const string T = DrawingLayer.Ns + "Shape";
    const int MaxSide = 4096;  // bounds the blank image of an outsized shape

    public static void Register()
    {
        Behaviours.Add(T, "call_000_ToImage", inv => ToStream(inv, Render(inv.This(), inv.IntArg(1))));
        Behaviours.Add(T, "call_001_ToImage", inv =>
        {
            string path = inv.TextArg(0) ?? throw new ArgumentNullException("imageFile");
            File.WriteAllBytes(path, Render(inv.This(), ImageData.Png));
            return null;
        });
        Behaviours.Add(T, "call_002_ToImage", inv => ToStream(inv, Render(inv.This(), ImageData.Png)));
    }

    static Stored? ToStream(Invocation inv, byte[] image)
    {
        using Stream stream = ArgumentStreams.Open(inv.Args.Value(0), "stream");
        stream.Write(image);
        return null;
    }

    static byte[] Render(RefObject shape, int imageType)
    {
        int width = Side(DrawingLayer.Integer(shape, "Width")), height = Side(DrawingLayer.Integer(shape, "Height"));
        return imageType switch
        {
            ImageData.Png => BlankImages.Png(width, height),
            ImageData.Bmp => BlankImages.Bmp(width, height),
            _ => throw new NotSupportedException($"Rendering a shape to the image type {imageType} is not supported."),
        };
    }

    static int Side(long pixels) => (int)Math.Clamp(pixels, 1, MaxSide);
}
