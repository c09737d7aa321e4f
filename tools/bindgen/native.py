"""The native forms in which each value kind crosses the boundary: one table
that both generated sides use, so that a delegate and its bridge member
always agree on the signature.

C types are written with neutral names that each side defines:
`StringView`, `InteropArg`, `ByteArrayView`, `ReturnedRef`, `ReturnedValue`;
records (colors, dates, decimals, GUIDs) pass as `void*` with their size.
"""

# kind -> (native argument form, size of the record behind a pointer or 0)
SCALAR_ARGS = {
    "bool": ("uint8_t", 0),
    "int16": ("int16_t", 0),
    "int32": ("int32_t", 0),
    "int64": ("int64_t", 0),
    "uint8": ("uint8_t", 0),
    "double": ("double", 0),
    "float32": ("float", 0),
    "char": ("uint16_t", 0),
    "str": ("const StringView*", 0),
    "object": ("const InteropArg*", 0),
    "bytes": ("const ByteArrayView*", 0),
    "DateTime": ("uint64_t", 0),
    "TimeSpan": ("int64_t", 0),
    "Decimal": ("const void*", 16),
    "Guid": ("const void*", 16),
    "Color": ("const void*", 8),
    "Size": ("const void*", 8),
    "Stream": ("const InteropArg*", 0),
    "ArrayList": ("const InteropArg*", 0),
    "IEnumerator": ("const InteropArg*", 0),
    "IList": ("const InteropArg*", 0),
}

# kind -> ("ret", C type) for results in the return register, or
# ("out", C type of the out pointer, record size) for results written through
# a final out pointer.
SCALAR_RESULTS = {
    "void": ("ret", "void"),
    "bool": ("ret", "uint8_t"),
    "int16": ("ret", "int16_t"),
    "int32": ("ret", "int32_t"),
    "int64": ("ret", "int64_t"),
    "uint8": ("ret", "uint8_t"),
    "double": ("ret", "double"),
    "float32": ("ret", "float"),
    "char": ("ret", "uint16_t"),
    "str": ("ret", "void*"),
    "object": ("ret", "void*"),
    "bytes": ("ret", "void*"),
    "DateTime": ("out", "void*", 16),
    "TimeSpan": ("out", "void*", 8),
    "Decimal": ("out", "void*", 16),
    "Guid": ("out", "void*", 16),
    "Color": ("out", "void*", 8),
    "Size": ("out", "void*", 8),
    "Stream": ("out", "ReturnedValue*", 0),
    "ArrayList": ("out", "ReturnedValue*", 0),
    "IEnumerator": ("out", "ReturnedValue*", 0),
}

# The value kinds that can be out or ref parameters: their new value comes
# back in a slot that the generated member turns into a Python value. Of the
# kinds whose results come back in an out-record only Color has such a slot:
# the 8-byte record .NET fills. Beside them: enumerations, classes, value
# types and arrays with both a wrapper and a converter.
OUT_SCALARS = ("bool", "int16", "int32", "int64", "uint8", "double", "float32", "char", "str", "object", "Color")

# .NET full names of the system element types of arrays.
SYSTEM_TYPES = {
    "str": "System.String", "int32": "System.Int32", "double": "System.Double", "bool": "System.Boolean",
    "Color": "System.Drawing.Color", "object": "System.Object", "float32": "System.Single",
    "DateTime": "System.DateTime",
}


def enum_value_type(t):
    """The C type an enumeration's values cross as."""
    return "uint8_t" if t.byte_values else "int32_t"


def arg_form(kind):
    """The native argument form of an in parameter of the kind, and its record size."""
    if kind.category == "scalar":
        return SCALAR_ARGS[kind.name]
    if kind.category == "array":
        return ("const InteropArg*", 0)
    tk = kind.type.kind
    if tk in ("enum", "flags"):
        return (enum_value_type(kind.type), 0)
    if tk == "class":
        return ("uint64_t", 0)
    return ("const InteropArg*", 0)  # interface, value type


def result_form(kind):
    if kind.category == "void":
        return ("ret", "void")
    if kind.category == "scalar":
        if kind.name not in SCALAR_RESULTS:
            raise ValueError(f"no result form for '{kind.name}'")
        return SCALAR_RESULTS[kind.name]
    if kind.category == "array":
        return ("ret", "uint64_t")
    tk = kind.type.kind
    if tk in ("enum", "flags"):
        return ("ret", enum_value_type(kind.type))
    if tk == "interface":
        return ("out", "ReturnedRef*", 0)
    return ("ret", "uint64_t")  # class, value type


def out_slot_form(kind):
    """The pointer type of the slot that receives the new value of an out or
    ref parameter."""
    form = result_form(kind)
    if form[0] == "out":
        return form[1]
    return form[1] + "*"


def signature(params, result, instance):
    """(return type, [argument C types]) of a member's delegate."""
    args = ["uint64_t"] if instance else []
    for p in params:
        args.append(arg_form(p.kind)[0])
        if p.mode != "in":
            args.append(out_slot_form(p.kind))
    form = result_form(result)
    if form[0] == "out":
        args.append(form[1])
        return "void", args
    return form[1], args


def net_type_name(kind):
    """The .NET full name of a kind's type (system types and described types)."""
    if kind.category == "scalar":
        return SYSTEM_TYPES.get(kind.name, "System.Object")
    if kind.category == "array":
        return net_type_name(kind.element) + "[]"
    return kind.type.full_name
