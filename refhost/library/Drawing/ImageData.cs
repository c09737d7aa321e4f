// Image bytes as pictures hold them: the format told by its signature
// (ImageType values) and the pixel size where the header gives it plainly
// (PNG, GIF, BMP).
using System;
using System.Buffers.Binary;
using System.Text;

namespace Varnox.Refhost;

static class ImageData
{
    public const int Unknown = 0, Jpeg = 5, Png = 6, Bmp = 7, Gif = 66, Svg = 68;  // ImageType

    static readonly byte[] PngSignature = { 0x89, (byte)'P', (byte)'N', (byte)'G', 0x0D, 0x0A, 0x1A, 0x0A };

    public static int TypeOf(ReadOnlySpan<byte> data)
    {
        if (data.StartsWith(PngSignature)) return Png;
        if (data.Length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Jpeg;
        if (data.StartsWith("GIF8"u8)) return Gif;
        if (data.StartsWith("BM"u8)) return Bmp;
        string head = Encoding.UTF8.GetString(data[..Math.Min(data.Length, 256)]).TrimStart('\uFEFF', ' ', '\t', '\r', '\n');
        if (head.StartsWith("<svg", StringComparison.Ordinal) || head.StartsWith("<?xml", StringComparison.Ordinal)) return Svg;
        return Unknown;
    }

    // The image's own width and height in pixels; (0, 0) where the header
    // does not give them plainly.
    public static (int Width, int Height) SizeOf(ReadOnlySpan<byte> data) => TypeOf(data) switch
    {
        Png when data.Length >= 24 => (BinaryPrimitives.ReadInt32BigEndian(data[16..]), BinaryPrimitives.ReadInt32BigEndian(data[20..])),
        Gif when data.Length >= 10 => (BinaryPrimitives.ReadUInt16LittleEndian(data[6..]), BinaryPrimitives.ReadUInt16LittleEndian(data[8..])),
        Bmp when data.Length >= 26 => (BinaryPrimitives.ReadInt32LittleEndian(data[18..]), Math.Abs(BinaryPrimitives.ReadInt32LittleEndian(data[22..]))),
        _ => (0, 0),
    };

    // Picture data must be an image of a format the library knows.
    public static byte[] Checked(byte[] data, string parameter)
    {
        if (TypeOf(data) == Unknown)
            throw new ArgumentException("The data is not an image of a known format.", parameter);
        return data;
    }
}
