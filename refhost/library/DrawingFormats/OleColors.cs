// ColorHelper: OLE colour numbers, red in the low byte, then green, then blue
// (0x00BBGGRR); the top byte is no part of the colour.
namespace Varnox.Refhost;

static class OleColors
{
    const string T = DrawingFormats.Namespace + "ColorHelper";

    // The 8-byte colour record: ARGB in the low 32 bits, a known-colour index,
    // then the state word whose bit 0 marks a colour that has a value.
    const long HasValue = 1L << 48;

    public static int ToOle(byte[] record)
    {
        if (record.Length < 8 || (record[6] & 1) == 0) return 0;  // the empty colour
        uint argb = System.BitConverter.ToUInt32(record, 0);
        uint red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
        return (int)(red | (green << 8) | (blue << 16));
    }

    // An opaque colour of the OLE number's three low bytes.
    public static long FromOle(int ole)
    {
        uint bits = unchecked((uint)ole);
        uint red = bits & 0xFF, green = (bits >> 8) & 0xFF, blue = (bits >> 16) & 0xFF;
        uint argb = 0xFF000000u | (red << 16) | (green << 8) | blue;
        return argb | HasValue;
    }

    internal static void Register()
    {
        Behaviours.Add(T, "call_000_FromOleColor", inv =>
            new Stored { Kind = StoredKind.Color, Null = false, Integer = FromOle(inv.IntArg(0)) });
        // The workbook (its palette) changes nothing for colours of their own RGB.
        Behaviours.Add(T, "call_000_ToOleColor", inv => Behaviours.Integer(ToOle(inv.Args.Value(0).Bytes)));
    }
}
