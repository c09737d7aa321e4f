"""The Python side of each value kind in generated C++: the converter, the
local that holds the converted argument, how it is passed to the delegate,
and how the delegate's result becomes a Python value."""
import native

SCALAR_CONVERTERS = {
    "bool": "convert_bool_arg", "int16": "convert_int16_arg", "int32": "convert_int32_arg",
    "int64": "convert_int64_arg", "uint8": "convert_uint8_arg", "double": "convert_double_arg",
    "float32": "convert_float_arg", "char": "convert_char_arg", "str": "convert_string_arg",
    "object": "convert_variant_arg", "bytes": "convert_byte_array_arg", "DateTime": "convert_datetime_arg",
    "TimeSpan": "convert_timespan_arg", "Decimal": "convert_decimal_arg", "Guid": "convert_guid_arg",
    "Color": "shapes::convert_color_arg", "Size": "shapes::convert_size_arg", "Stream": "convert_stream_arg",
    "ArrayList": "convert_array_list_arg", "IEnumerator": "convert_enumerator_arg", "IList": "convert_list_arg",
}

# kind -> (declaration template of the local, the converter's target, the passed expression)
SCALAR_LOCALS = {
    "bool": ("uint8_t {n} = 0;", "&{n}", "{n}"),
    "int16": ("int16_t {n} = 0;", "&{n}", "{n}"),
    "int32": ("int32_t {n} = 0;", "&{n}", "{n}"),
    "int64": ("int64_t {n} = 0;", "&{n}", "{n}"),
    "uint8": ("uint8_t {n} = 0;", "&{n}", "{n}"),
    "double": ("double {n} = 0;", "&{n}", "{n}"),
    "float32": ("float {n} = 0;", "&{n}", "{n}"),
    "char": ("char16_t {n} = 0;", "&{n}", "static_cast<uint16_t>({n})"),
    "str": ("StringView {n}{{}};", "&{n}", "&{n}"),
    "object": ("InteropArg {n}{{}};", "&{n}", "&{n}"),
    "bytes": ("shapes::BytesArg {n};", "&{n}.value", "{n}.pass()"),
    "DateTime": ("uint64_t {n} = 0;", "&{n}", "{n}"),
    "TimeSpan": ("int64_t {n} = 0;", "&{n}", "{n}"),
    "Decimal": ("NetDecimal {n}{{}};", "&{n}", "&{n}"),
    "Guid": ("uint8_t {n}[16] = {{}};", "{n}", "{n}"),
    "Color": ("uint8_t {n}[8] = {{}};", "{n}", "{n}"),
    "Size": ("uint8_t {n}[8] = {{}};", "{n}", "{n}"),
    "Stream": ("InteropArg {n}{{}};", "&{n}", "&{n}"),
    "ArrayList": ("InteropArg {n}{{}};", "&{n}", "&{n}"),
    "IEnumerator": ("InteropArg {n}{{}};", "&{n}", "&{n}"),
    "IList": ("InteropArg {n}{{}};", "&{n}", "&{n}"),
}

# Out-record results: kind -> (declaration of the record, its address, the finisher)
RECORD_RESULTS = {
    "DateTime": ("DateTimeRecord r{};", "&r", "shapes::finish_datetime(r)"),
    "TimeSpan": ("int64_t r = 0;", "&r", "shapes::finish_timespan(r)"),
    "Decimal": ("NetDecimal r{};", "&r", "shapes::finish_decimal(r)"),
    "Guid": ("uint8_t r[16] = {};", "r", "shapes::finish_guid(r)"),
    "Color": ("uint8_t r[8] = {};", "r", "shapes::finish_color(r)"),
    # .NET writes its size value here and the kelvash Size builder reads it:
    # room and alignment for any layout that value may have.
    "Size": ("alignas(16) uint8_t r[32] = {};", "r", "shapes::finish_size(r)"),
    "Stream": ("ReturnedValue r{};", "&r", "shapes::finish_stream(r)"),
    "ArrayList": ("ReturnedValue r{};", "&r", "shapes::finish_array_list(r)"),
    "IEnumerator": ("ReturnedValue r{};", "&r", "shapes::finish_enumerator(r)"),
}


def array_stem(kind):
    return kind.array.stem


def converter(kind):
    if kind.category == "scalar":
        return SCALAR_CONVERTERS[kind.name]
    if kind.category == "array":
        return f"{array_stem(kind)}Array_convert_arg"
    return f"{kind.type.name}_convert_arg"


def local(kind, name):
    """(declaration, converter target, passed expression) of an argument."""
    if kind.category == "scalar":
        decl, target, passed = SCALAR_LOCALS[kind.name]
    elif kind.category == "array" or kind.type.kind in ("interface", "struct"):
        decl, target, passed = ("InteropArg {n}{{}};", "&{n}", "&{n}")
    elif kind.type.kind in ("enum", "flags"):
        # The converter reads the member's 32-bit value; a byte enumeration
        # holds only members of byte values, passed as such.
        passed = "static_cast<uint8_t>({n})" if kind.type.byte_values else "{n}"
        decl, target = ("int32_t {n} = 0;", "&{n}")
    else:
        decl, target, passed = ("uint64_t {n} = 0;", "&{n}", "{n}")
    return decl.format(n=name), target.format(n=name), passed.format(n=name)


def array_type_object(array):
    return f"ArrayWrapper_{array.hash}_Type"


def wrap_value(kind, expr, module):
    """The finisher that turns a delegate result `expr` (a value in the
    return register, or an out slot) into a Python value."""
    if kind.category == "void":
        return "shapes::finish_void()"
    if kind.category == "array":
        return f"shapes::finish_handle({expr}, &{array_type_object(kind.array)})"
    if kind.category == "type":
        t = kind.type
        if t.kind in ("enum", "flags"):
            return f"shapes::finish_enum({expr}, {t.name}_from_int)"
        if t.kind == "struct":
            return f"shapes::finish_value_handle({expr}, &{t.name}_Type)"
        if t.kind == "interface":
            return f"shapes::finish_interface({expr}, &{t.name}_Type)"
        if t.module == module:
            return f"shapes::finish_handle({expr}, &{t.name}_Type)"
        return f"shapes::finish_wrapped({expr}, {t.name}_wrap_handle)"
    n = kind.name
    if n == "bool":
        return f"shapes::finish_bool({expr})"
    if n in ("int16", "int32", "int64", "uint8"):
        return f"shapes::finish_integer({expr})"
    if n in ("double", "float32"):
        return f"shapes::finish_double({expr})"
    if n == "char":
        return f"shapes::finish_char({expr})"
    if n in ("str", "object", "bytes"):
        return f"shapes::finish_object({expr})"
    if n == "Color":  # an out record
        return f"shapes::finish_color({expr})"
    raise ValueError(f"no finisher for {kind}")


def result_code(kind, call_args, fn, module):
    """Statements that call `fn` with `call_args` and leave the Python result
    in `res`."""
    form = native.result_form(kind)
    if form[0] == "out":
        if kind.category == "type":  # an interface: a returned reference
            decl, addr, fin = "ReturnedRef r{};", "&r", f"shapes::finish_interface(r, &{kind.type.name}_Type)"
        else:
            decl, addr, fin = RECORD_RESULTS[kind.name]
        args = ", ".join(call_args + [addr])
        return [decl, f"{fn}({args});", f"PyObject* res = {fin};"]
    args = ", ".join(call_args)
    if kind.category == "void":
        return [f"{fn}({args});", "PyObject* res = shapes::finish_void();"]
    return [f"PyObject* res = {wrap_value(kind, f'{fn}({args})', module)};"]


def out_slot(kind, name):
    """(declaration of the slot that receives an out value, its address,
    the finisher of the new value, cleanup when the call failed)."""
    form = native.out_slot_form(kind)
    if form == "void**":
        return (f"void* {name} = nullptr;", f"&{name}", wrap_value(kind, name, None),
                f"Py_XDECREF(static_cast<PyObject*>({name}));")
    if form == "void*":  # a record that .NET fills, zeroed beforehand
        size = native.SCALAR_RESULTS[kind.name][2]
        return (f"uint8_t {name}[{size}] = {{}};", name, None, "")
    if form == "uint64_t*":  # a class, value-type or array handle
        value_type = "true" if kind.type_kind == "struct" else "false"
        return (f"uint64_t {name} = 0;", f"&{name}", None, f"release_handle_keep_error({name}, {value_type});")
    base = form[:-1]
    return (f"{base} {name} = 0;", f"&{name}", None, "")
