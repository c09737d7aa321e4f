// The names in the directory of an OLE compound file, the container of the
// older office formats (a legacy .xls workbook) and of a workbook encrypted
// with a password to open: enough to say what such a file is. The header
// gives the sector size, the sectors of the allocation table (in the header,
// then in a chain of sectors of their own) and the first sector of the
// directory, whose chain holds entries of 128 bytes, each a name of up to
// 31 UTF-16 units. Every sector is read at most once and every chain ends
// within the file, so a broken or hostile file costs no more than its size;
// a file whose directory cannot be read has no names.
using System;
using System.Buffers.Binary;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace Varnox.Refhost;

static class CompoundDirectory
{
    static readonly byte[] Signature = [0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1];
    const uint LastRegularSector = 0xFFFFFFF9;  // the values above mark chain ends and free sectors

    public static bool IsCompound(ReadOnlySpan<byte> head) => head.StartsWith(Signature);

    // The names of the file's directory entries (a stream that seeks); empty where it cannot be read.
    public static HashSet<string> Names(Stream file)
    {
        var names = new HashSet<string>();
        try
        {
            var header = new byte[512];
            file.Position = 0;
            if (file.ReadAtLeast(header, header.Length, throwOnEndOfStream: false) < header.Length || !IsCompound(header)) return names;
            int shift = BinaryPrimitives.ReadUInt16LittleEndian(header.AsSpan(0x1E));
            if (shift is not (9 or 12)) return names;
            int size = 1 << shift, perSector = size / 4;
            long sectors = file.Length / size;
            var seen = new HashSet<uint>();
            byte[]? Sector(uint index)
            {
                if (index > LastRegularSector || index >= sectors || !seen.Add(index)) return null;
                var data = new byte[size];
                file.Position = (index + 1L) * size;
                return file.ReadAtLeast(data, size, throwOnEndOfStream: false) == size ? data : null;
            }
            // The sectors of the allocation table.
            var table = new List<uint>();
            for (int i = 0; i < 109; ++i) table.Add(BinaryPrimitives.ReadUInt32LittleEndian(header.AsSpan(0x4C + 4 * i)));
            for (uint next = BinaryPrimitives.ReadUInt32LittleEndian(header.AsSpan(0x44)); Sector(next) is byte[] more;
                 next = BinaryPrimitives.ReadUInt32LittleEndian(more.AsSpan(size - 4)))
                for (int i = 0; i < perSector - 1; ++i) table.Add(BinaryPrimitives.ReadUInt32LittleEndian(more.AsSpan(4 * i)));
            var tableSectors = new Dictionary<int, byte[]?>();
            uint NextOf(uint index)
            {
                int which = (int)(index / (uint)perSector);
                if (which >= table.Count) return uint.MaxValue;
                if (!tableSectors.TryGetValue(which, out byte[]? sector)) tableSectors[which] = sector = Sector(table[which]);
                return sector is null ? uint.MaxValue : BinaryPrimitives.ReadUInt32LittleEndian(sector.AsSpan(4 * (int)(index % (uint)perSector)));
            }
            for (uint at = BinaryPrimitives.ReadUInt32LittleEndian(header.AsSpan(0x30)); Sector(at) is byte[] directory; at = NextOf(at))
                for (int entry = 0; entry < size; entry += 128)
                {
                    int length = BinaryPrimitives.ReadUInt16LittleEndian(directory.AsSpan(entry + 0x40));
                    if (length is >= 2 and <= 64 && length % 2 == 0)
                        names.Add(Encoding.Unicode.GetString(directory, entry, length - 2));
                }
        }
        catch (IOException)
        {
            names.Clear();
        }
        return names;
    }
}
