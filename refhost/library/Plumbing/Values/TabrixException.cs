// The library's own exception, raised where it refuses what it was given (a
// defined name it cannot take, say). Tests see its .NET full name.
using System;

namespace Varnox.Tabrix;

public sealed class TabrixException : Exception
{
    public TabrixException(string message) : base(message)
    {
    }
}
