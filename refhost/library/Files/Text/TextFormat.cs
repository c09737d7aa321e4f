// How a delimited text file is laid out: the separator between fields (one
// character or more), the encoding (null: UTF-8, without a byte order mark
// when written), which fields are quoted when written, the quote character
// of the fields read (none: quotes are text) and whether unquoted fields
// that read as numbers or booleans become them.
using System.Text;

namespace Varnox.Refhost;

// The values of TxtValueQuoteType. Normal and Minimum quote only the fields
// that could not be read back otherwise (holding the separator, a quote or a
// line break); Always quotes every field that holds something; Never quotes
// nothing.
public enum TextQuoting { Normal = 0, Always = 1, Minimum = 2, Never = 3 }

public sealed record TextFormat(string Separator, Encoding? Encoding = null, TextQuoting Quoting = TextQuoting.Normal,
                                char? Qualifier = '"', bool ConvertValues = true)
{
    public static readonly TextFormat Comma = new(",");
    public static readonly TextFormat Tab = new("\t");
}
