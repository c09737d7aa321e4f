// A file written whole or not at all: the bytes go into a new file beside the
// target (same directory, so the rename cannot cross file systems), are
// flushed to the disk, and only then renamed over the target. Whatever fails
// on the way (a full disk, a size limit, a directory that is read-only, a
// target that is a directory) leaves the old file as it was and removes the
// new one; the exception goes on to the caller unchanged.
using System;
using System.IO;

namespace Varnox.Refhost;

public static class AtomicFile
{
    public static void Write(string path, Stream bytes)
    {
        string target = FinalTarget(Path.GetFullPath(path));
        string directory = Path.GetDirectoryName(target) ?? ".";
        string temporary = Path.Combine(directory, $".{Path.GetFileName(target)}.{Guid.NewGuid():N}.tmp");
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
        catch
        {
            try { File.Delete(temporary); } catch (IOException) { } catch (UnauthorizedAccessException) { }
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

    // The replacement keeps the permissions of the file it replaces (a new
    // file gets the process's defaults).
    static void KeepMode(string target, string temporary)
    {
        if (OperatingSystem.IsWindows() || !File.Exists(target)) return;
        File.SetUnixFileMode(temporary, File.GetUnixFileMode(target));
    }
}
