// Texts that control members hand to native callers: NUL-terminated UTF-8,
// valid on the calling thread until its next control call that returns text
// (ctypes copies a c_char_p result at once).
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Varnox.Refhost;

static unsafe class ControlText
{
    [ThreadStatic] static nint last;

    public static nint Hand(string? text)
    {
        if (last != 0)
        {
            NativeMemory.Free((void*)last);
            last = 0;
        }
        if (text is null) return 0;
        byte[] bytes = Encoding.UTF8.GetBytes(text);
        var buffer = (byte*)NativeMemory.Alloc((nuint)bytes.Length + 1);
        bytes.AsSpan().CopyTo(new Span<byte>(buffer, bytes.Length));
        buffer[bytes.Length] = 0;
        last = (nint)buffer;
        return last;
    }

    // A NUL-terminated UTF-8 argument; null for a null pointer.
    public static string? Read(byte* text) => text == null ? null : Marshal.PtrToStringUTF8((nint)text);
}
