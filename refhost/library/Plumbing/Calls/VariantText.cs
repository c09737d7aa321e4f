// The journal text of an object-typed argument, as read through the module's
// value readers: None, True, 5, 1.5, "text", a handle, or the kind's name for
// the kinds that are read only during the call.
namespace Varnox.Refhost;

public static unsafe class VariantText
{
    static readonly string[] KindNames =
    {
        "None", "object", "value", "str", "bytes", "bool", "int", "float", "Decimal", "DecimalTuple",
        "datetime", "date", "time", "timedelta", "UUID", "list", "tuple",
    };

    // False (with the Python error pending) when a reader failed.
    public static bool Describe(InteropArg* arg, out string text)
    {
        int kind = arg->Kind;
        if (kind < 0 || kind > 16)
        {
            text = "<kind " + kind + ">";
            return true;
        }
        nint value = (nint)arg->Payload;
        StaticCallbacks* statics = Callbacks.Statics;
        ValueReaders* readers = statics == null ? null : statics->ValueReaders;
        switch (kind)
        {
            case 0:
                text = "None";
                return true;
            case 1:
            case 2:
                text = (kind == 2 ? "value " : "") + Arg.Hex(arg->Payload);
                return true;
            case 3 when readers != null:
            {
                StringView view = default;
                text = "";
                if (readers->ReadStrView(value, &view) == 0) return false;
                text = Text.Quoted(&view);
                return true;
            }
            case 5 when readers != null:
                text = readers->ReadTruth(value) != 0 ? "True" : "False";
                return true;
            case 6 when readers != null:
            {
                long integer = 0;
                int integerKind = readers->ReadInteger(value, &integer);
                text = "";
                if (integerKind == 0) return false;
                text = integerKind == 3 ? ((ulong)integer).ToString() : integer.ToString();
                return true;
            }
            case 7 when readers != null:
            {
                double number = 0;
                text = "";
                if (readers->ReadDouble(value, &number) == 0) return false;
                text = Text.Number(number);
                return true;
            }
        }
        text = "<" + KindNames[kind] + ">";
        return true;
    }
}
