// Error values of cells (#DIV/0!, #N/A, #NUM! ...), as a file holds them:
// a cell's value is the error's text, and the value object itself is marked
// as an error, so the mark goes wherever the value goes (a copied or sorted
// cell) and is gone as soon as anything else is put into the cell.
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public static class ErrorValues
{
    static readonly ConditionalWeakTable<Value, object> Errors = new();
    static readonly object Mark = new();

    public static Value Of(string code)
    {
        var value = new Value { Kind = ValueKind.String, Text = code };
        Errors.Add(value, Mark);
        return value;
    }

    public static bool Is(Value value) => Errors.TryGetValue(value, out _);
}
