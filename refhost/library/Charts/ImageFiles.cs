// Small image files of a given size, blank white: PNG (8-bit RGB) and
// baseline JPEG (8-bit greyscale). Each is made whole in memory, so a
// failure leaves nothing half written.
using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Text;

namespace Varnox.Refhost;

static class ImageFiles
{
    // The largest side an image is made with, so a huge chart cannot ask
    // for gigabytes.
    public const int MaxSide = 8192;

    static void CheckSize(int width, int height)
    {
        if (width < 1 || width > MaxSide || height < 1 || height > MaxSide)
            throw new ArgumentOutOfRangeException(nameof(width), $"An image of {width} x {height} pixels cannot be made.");
    }

    public static byte[] Png(int width, int height)
    {
        CheckSize(width, height);
        using var file = new MemoryStream();
        file.Write(new byte[] { 0x89, (byte)'P', (byte)'N', (byte)'G', 0x0D, 0x0A, 0x1A, 0x0A });
        var header = new List<byte>();
        BigEndian(header, (uint)width);
        BigEndian(header, (uint)height);
        header.AddRange(new byte[] { 8, 2, 0, 0, 0 });  // 8 bits, RGB, deflate, no filter, no interlace
        Chunk(file, "IHDR", header.ToArray());
        using var pixels = new MemoryStream();
        using (var deflate = new ZLibStream(pixels, CompressionLevel.Optimal, leaveOpen: true))
        {
            var row = new byte[1 + width * 3];  // filter type 0, then the pixels
            Array.Fill(row, (byte)0xFF, 1, width * 3);
            for (int y = 0; y < height; ++y) deflate.Write(row);
        }
        Chunk(file, "IDAT", pixels.ToArray());
        Chunk(file, "IEND", Array.Empty<byte>());
        return file.ToArray();
    }

    static void BigEndian(List<byte> into, uint value)
    {
        for (int shift = 24; shift >= 0; shift -= 8) into.Add((byte)(value >> shift));
    }

    static void Chunk(Stream file, string type, byte[] data)
    {
        var bytes = new List<byte>();
        BigEndian(bytes, (uint)data.Length);
        int typeAt = bytes.Count;
        bytes.AddRange(Encoding.ASCII.GetBytes(type));
        bytes.AddRange(data);
        BigEndian(bytes, Crc32(bytes, typeAt));
        file.Write(bytes.ToArray());
    }

    static readonly uint[] CrcTable = MakeCrcTable();

    static uint[] MakeCrcTable()
    {
        var table = new uint[256];
        for (uint n = 0; n < 256; ++n)
        {
            uint c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }

    static uint Crc32(List<byte> bytes, int from)
    {
        uint c = 0xFFFFFFFF;
        for (int i = from; i < bytes.Count; ++i) c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
        return c ^ 0xFFFFFFFF;
    }

    // A uniform white image: every 8 x 8 block has the same DC value and no
    // AC coefficients, so two tiny Huffman tables code it. With every
    // quantizer 8, white (255, level-shifted 127) is a DC coefficient of
    // 1016 / 8 = 127: category 7 for the first block, a difference of 0
    // (category 0) for each one after it.
    public static byte[] Jpeg(int width, int height)
    {
        CheckSize(width, height);
        var file = new List<byte> { 0xFF, 0xD8 };
        Segment(file, 0xE0, new byte[] { (byte)'J', (byte)'F', (byte)'I', (byte)'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 });
        var quantizers = new byte[65];
        Array.Fill(quantizers, (byte)8, 1, 64);
        Segment(file, 0xDB, quantizers);
        Segment(file, 0xC0, new byte[] { 8, (byte)(height >> 8), (byte)height, (byte)(width >> 8), (byte)width, 1, 1, 0x11, 0 });
        // DC table 0: "0" codes category 0, "10" category 7; AC table 0: "0" codes end of block.
        Segment(file, 0xC4, HuffmanTable(0x00, new byte[] { 1, 1 }, new byte[] { 0, 7 }));
        Segment(file, 0xC4, HuffmanTable(0x10, new byte[] { 1 }, new byte[] { 0 }));
        Segment(file, 0xDA, new byte[] { 1, 1, 0x00, 0, 63, 0 });
        var bits = new BitWriter(file);
        bits.Write(0b10, 2);
        bits.Write(127, 7);
        bits.Write(0, 1);
        long blocks = (long)((width + 7) / 8) * ((height + 7) / 8);
        for (long b = 1; b < blocks; ++b) bits.Write(0, 2);
        bits.Flush();
        file.Add(0xFF);
        file.Add(0xD9);
        return file.ToArray();
    }

    static void Segment(List<byte> file, byte marker, byte[] data)
    {
        file.Add(0xFF);
        file.Add(marker);
        file.Add((byte)((data.Length + 2) >> 8));
        file.Add((byte)(data.Length + 2));
        file.AddRange(data);
    }

    static byte[] HuffmanTable(byte classAndId, byte[] countsByLength, byte[] symbols)
    {
        var table = new byte[1 + 16 + symbols.Length];
        table[0] = classAndId;
        countsByLength.CopyTo(table, 1);
        symbols.CopyTo(table, 17);
        return table;
    }

    // Entropy-coded bits, most significant first; a 0xFF byte is followed
    // by a stuffed 0; the last byte is padded with ones.
    sealed class BitWriter
    {
        readonly List<byte> into;
        int current, count;

        public BitWriter(List<byte> into) => this.into = into;

        public void Write(int value, int length)
        {
            for (int i = length - 1; i >= 0; --i)
            {
                current = (current << 1) | ((value >> i) & 1);
                if (++count == 8) Emit();
            }
        }

        public void Flush()
        {
            while (count != 0) Write(1, 1);
        }

        void Emit()
        {
            into.Add((byte)current);
            if (current == 0xFF) into.Add(0);
            current = count = 0;
        }
    }
}
