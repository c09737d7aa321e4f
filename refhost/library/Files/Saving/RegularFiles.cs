// Files opened by path for reading (and the targets a save replaces,
// AtomicFile) must be regular files. A FIFO would block the open until some
// writer comes (with the interpreter's lock held all that time, so not even
// Ctrl-C ends it), a device such as /dev/zero never ends, and a directory
// holds no content. The kind is looked up before the path is
// opened; a path that cannot be looked up (missing, not permitted) is left to
// the open, which reports it as .NET does.
using System;
using System.IO;
using System.Runtime.InteropServices;
using System.Text;

namespace Varnox.Refhost;

static unsafe class RegularFiles
{
    public static FileStream OpenRead(string path)
    {
        if (KindOf(path) is string kind) throw new IOException($"The path '{path}' names {kind}, not a regular file.");
        return File.OpenRead(path);
    }

    // What the path names when that is not a regular file (following links); null otherwise.
    internal static string? KindOf(string path)
    {
        if (path.Contains('\0')) return null;  // the open refuses such a name itself
        byte[] name = Encoding.UTF8.GetBytes(path + "\0");
        byte* record = stackalloc byte[StatxSize];
        int status;
        fixed (byte* p = name) status = statx(AtCurrentDirectory, p, 0, StatxType, record);
        if (status != 0) return null;
        return (*(ushort*)(record + StatxModeOffset) & TypeMask) switch
        {
            RegularFile => null,
            0x4000 => "a directory",
            0x1000 => "a FIFO",
            0x2000 => "a character device",
            0x6000 => "a block device",
            0xC000 => "a socket",
            _ => "a file of no regular kind",
        };
    }

    // statx(2): its record has the same layout on every architecture, and the
    // mode (type and permission bits) is the 16-bit field at offset 28.
    const int AtCurrentDirectory = -100, StatxSize = 256, StatxModeOffset = 28;
    const uint StatxType = 1;
    const int TypeMask = 0xF000, RegularFile = 0x8000;

    [DllImport("libc.so.6")]
    static extern int statx(int directory, byte* path, int flags, uint mask, byte* record);
}
