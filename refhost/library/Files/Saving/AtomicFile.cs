// A file written whole or not at all: the bytes go into a new file beside the
// target (same directory, so the rename cannot cross file systems), are
// flushed to the disk, and only then renamed over the target. Whatever fails
// on the way (a full disk, a size limit, a directory that is read-only)
// leaves the old file as it was and removes the new one. Before anything is
// made, a target that exists must be a regular file the caller may write:
// a FIFO, a device, a socket or a directory is refused as reading refuses
// it (a rename would put a file in its place, and opening a FIFO to write
// into it would wait for a reader for ever), and a file the caller may not
// write is refused as .NET's own file creation refuses it. Errors name the
// caller's path, never the new file's.
using System;
using System.IO;
using System.Text;

namespace Varnox.Refhost;

public static class AtomicFile
{
    // The most bytes of one name in a directory.
    const int NameMax = 255;

    public static void Write(string path, Stream bytes)
    {
        string target = FinalTarget(Path.GetFullPath(path));
        CheckReplaceable(target, path);
        string temporary = Path.Combine(Path.GetDirectoryName(target) ?? ".", TemporaryName(Path.GetFileName(target)));
        try
        {
            using (var file = new FileStream(temporary, FileMode.CreateNew, FileAccess.Write, FileShare.None))
            {
                bytes.CopyTo(file);
                file.Flush(flushToDisk: true);
            }
            KeepMode(target, temporary);
            File.Move(temporary, target, overwrite: true);
        }
        catch (Exception e)
        {
            try { File.Delete(temporary); } catch (IOException) { } catch (UnauthorizedAccessException) { }
            if (Naming(e, temporary, path) is Exception named) throw named;
            throw;
        }
    }

    // A symbolic link stays a link: the file it leads to is the one replaced.
    static string FinalTarget(string path)
    {
        var info = new FileInfo(path);
        return info.LinkTarget is not null && info.ResolveLinkTarget(returnFinalTarget: true) is FileSystemInfo final
            ? final.FullName : path;
    }

    // IOException for a target of another kind than a regular file,
    // UnauthorizedAccessException for one the caller may not write; a target
    // that does not exist yet is left to the new file's creation.
    static void CheckReplaceable(string target, string path)
    {
        if (RegularFiles.KindOf(target) is string kind) throw new IOException($"The path '{path}' names {kind}, not a regular file.");
        if (!File.Exists(target)) return;
        try
        {
            // Opened to write and closed again at once: nothing of it changes.
            File.OpenHandle(target, FileMode.Open, FileAccess.Write, FileShare.ReadWrite | FileShare.Delete).Dispose();
        }
        catch (Exception e) when (Naming(e, target, path) is Exception named)
        {
            throw named;
        }
    }

    // A hidden name beside the target's, of at most NameMax bytes whatever
    // the length of the target's: as much of the target's name as fits, and
    // a random part that no other save picks.
    static string TemporaryName(string name)
    {
        string suffix = $".{Guid.NewGuid():N}.tmp";
        int room = NameMax - 1 - suffix.Length, used = 0;
        var kept = new StringBuilder(".");
        foreach (Rune rune in name.EnumerateRunes())
        {
            if ((used += rune.Utf8SequenceLength) > room) break;
            kept.Append(rune.ToString());
        }
        return kept.Append(suffix).ToString();
    }

    // The exception again, with the caller's path where its message names
    // `wrong`; null when it names no such path or is of another kind.
    static Exception? Naming(Exception e, string wrong, string path)
    {
        if (!e.Message.Contains(wrong, StringComparison.Ordinal)) return null;
        string message = e.Message.Replace(wrong, path, StringComparison.Ordinal);
        Exception? named = e switch
        {
            DirectoryNotFoundException => new DirectoryNotFoundException(message, e),
            FileNotFoundException => new FileNotFoundException(message, path, e),
            PathTooLongException => new PathTooLongException(message, e),
            IOException => new IOException(message, e),
            UnauthorizedAccessException => new UnauthorizedAccessException(message, e),
            _ => null,
        };
        if (named is not null) named.HResult = e.HResult;
        return named;
    }

    // The replacement keeps the permissions of the file it replaces (a new
    // file gets the process's defaults).
    static void KeepMode(string target, string temporary)
    {
        if (OperatingSystem.IsWindows() || !File.Exists(target)) return;
        File.SetUnixFileMode(temporary, File.GetUnixFileMode(target));
    }
}
