// The image of a data bar: a PNG of a bar of one colour (RGBA, 8 bits per
// channel), as a viewer draws a cell's bar without its value.
using System;
using System.IO;
using System.IO.Compression;
using System.Text;

namespace Varnox.Refhost;

static class BarImage
{
    const int Width = 64, Height = 16;

    public static byte[] Png(int argb)
    {
        using var png = new MemoryStream();
        png.Write([0x89, (byte)'P', (byte)'N', (byte)'G', 0x0D, 0x0A, 0x1A, 0x0A]);
        var header = new byte[13];
        BigEndian(header, 0, Width);
        BigEndian(header, 4, Height);
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA
        Chunk(png, "IHDR", header);
        Chunk(png, "IDAT", Pixels(argb));
        Chunk(png, "IEND", []);
        return png.ToArray();
    }

    // Each row: filter type 0, then the pixels.
    static byte[] Pixels(int argb)
    {
        byte[] pixel = [(byte)(argb >> 16), (byte)(argb >> 8), (byte)argb, (byte)(argb >>> 24)];
        var raw = new byte[Height * (1 + Width * 4)];
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                pixel.CopyTo(raw, y * (1 + Width * 4) + 1 + x * 4);
        using var packed = new MemoryStream();
        using (var zlib = new ZLibStream(packed, CompressionLevel.Optimal, leaveOpen: true)) zlib.Write(raw);
        return packed.ToArray();
    }

    static void Chunk(Stream png, string type, byte[] data)
    {
        var head = new byte[8];
        BigEndian(head, 0, data.Length);
        Encoding.ASCII.GetBytes(type, 0, 4, head, 4);
        png.Write(head);
        png.Write(data);
        var tail = new byte[4];
        BigEndian(tail, 0, unchecked((int)Crc([.. head.AsSpan(4), .. data])));
        png.Write(tail);
    }

    static void BigEndian(byte[] target, int at, int value)
    {
        target[at] = (byte)(value >> 24);
        target[at + 1] = (byte)(value >> 16);
        target[at + 2] = (byte)(value >> 8);
        target[at + 3] = (byte)value;
    }

    // The CRC-32 of the chunk type and data, as PNG checks it.
    static uint Crc(byte[] typeAndData)
    {
        uint crc = 0xFFFFFFFF;
        foreach (byte b in typeAndData)
        {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc & 1) != 0 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
        }
        return ~crc;
    }
}
