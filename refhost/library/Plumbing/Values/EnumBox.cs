// The state of a boxed enumeration value: a value object of the enumeration
// type that holds the 32-bit value.
using System.Globalization;

namespace Varnox.Refhost;

public sealed class EnumBox : ObjectState
{
    public EnumBox(int value) => Value = value;

    public readonly int Value;

    public override ObjectState Clone() => new EnumBox(Value);
    public override bool StateEquals(ObjectState other) => other is EnumBox box && box.Value == Value;
    public override int StateHash() => Value;
    public override string? Text() => Value.ToString(CultureInfo.InvariantCulture);
}
