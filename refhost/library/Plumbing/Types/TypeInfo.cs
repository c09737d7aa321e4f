// A described type as the model sees it: what its bridge class is called and
// what its objects are.
namespace Varnox.Refhost;

public enum TypeShape { Class, Interface, ValueType, Enumeration, Flags, Array }

public sealed class TypeInfo
{
    public TypeInfo(string fullName, string bridgeClass, TypeShape shape, string? baseType, bool isAbstract,
                    bool disposable, bool iterable, int firstMember)
    {
        FullName = fullName;
        BridgeClass = bridgeClass;
        Shape = shape;
        BaseType = baseType;
        Abstract = isAbstract;
        Disposable = disposable;
        Iterable = iterable;
        FirstMember = firstMember;
    }

    // An array type ("System.String[]") and its SiApiArray_<hash> class;
    // elementType names the element's .NET type for arrays of wrapped types
    // and of arrays; reader is the entry of its element readers in the
    // generic callback table (-1: none).
    public static TypeInfo ArrayOf(string fullName, string arrayClass, StoredKind element, string? elementType,
                                   int reader) =>
        new(fullName, arrayClass, TypeShape.Array, null, false, false, false, 0)
        {
            Element = element,
            ElementType = elementType,
            Reader = reader,
        };

    public readonly string FullName;     // "Varnox.Tabrix.Workbook"
    public readonly string BridgeClass;  // its bridge class
    public readonly TypeShape Shape;
    public readonly string? BaseType;    // .NET full name of the base class
    public readonly bool Abstract;       // no instances of its own: no lazily created children
    public readonly bool Disposable;
    public readonly bool Iterable;
    public readonly int FirstMember;     // enumerations: the value of the first declared member
    public StoredKind Element { get; private init; }  // arrays: the element kind
    public string? ElementType { get; private init; }
    public int Reader { get; private init; } = -1;

    // Whether objects of the type can be made: properties of such a type hand
    // out a child of their own.
    public bool Concrete => !Abstract && Shape is TypeShape.Class or TypeShape.ValueType or TypeShape.Array;

    // A new object of the type: a value object for value types, an array
    // without elements for array types.
    public RefObject NewObject()
    {
        ObjectState? state = Shape == TypeShape.Array ? new ArrayState(Element, ElementType) : null;
        return new RefObject(FullName, Shape == TypeShape.ValueType, state);
    }
}
