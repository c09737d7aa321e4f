"""The reference host's side: one bridge class per described type, with the
exact native signature of each member, over the reference object model of
refhost/library; the catalog of described types; the generic array classes."""
import naming
import native
from apidesc import Kind, Param

HEADER = "// Generated from the API description by tools/bindgen: do not edit.\n"

LIB_KIND = {
    "bool": "kBool", "int16": "kInt16", "int32": "kInt32", "int64": "kInt64", "uint8": "kUInt8",
    "double": "kDouble", "float32": "kFloat", "char": "kChar", "str": "kStr", "object": "kObject",
    "bytes": "kBytes", "DateTime": "kDateTime", "TimeSpan": "kTimeSpan", "Decimal": "kDecimal",
    "Guid": "kGuid", "Color": "kColor", "Size": "kSize", "Stream": "kStream", "ArrayList": "kArrayList",
    "IEnumerator": "kEnumerator", "IList": "kList",
}
TYPE_KIND_CHAR = {"class": "c", "interface": "i", "struct": "s", "enum": "e", "flags": "f"}


def lib_kind(kind):
    if kind.category == "scalar":
        return "lib::K::" + LIB_KIND[kind.name]
    if kind.category == "array":
        return "lib::K::kArray"
    return "lib::K::" + {"class": "kClass", "interface": "kInterface", "struct": "kStruct",
                         "enum": "kEnum", "flags": "kEnum"}[kind.type.kind]


def type_info_name(t):
    return "kType_" + naming.c_ident(t.full_name)


def array_info_name(a):
    return "kArray_" + a.hash


def info_ref(kind):
    """The TypeInfo of a kind's declared type, or nullptr."""
    if kind.category == "type":
        return "&gen::" + type_info_name(kind.type)
    if kind.category == "array":
        return "&gen::" + array_info_name(kind.array)
    return "nullptr"


def decode(p, name):
    """The Args call that decodes parameter `p` held in variable `name`."""
    k = p.kind
    if k.category == "array":
        reader = k.array.reader_index if k.array.reader_index is not None else -1
        return f'args.array("{p.name}", {name}, {lib_kind(k.element)}, {reader});'
    if k.category == "type":
        tk = k.type.kind
        if tk in ("enum", "flags"):
            return f'args.enumeration("{p.name}", {name});'
        if tk == "class":
            return f'args.handle("{p.name}", {name});'
        return f'args.reference("{p.name}", {name}, {lib_kind(k)});'
    n = k.name
    if n == "bool":
        return f'args.boolean("{p.name}", {name});'
    if n in ("int16", "int32", "int64", "uint8"):
        return f'args.integer("{p.name}", {name}, {lib_kind(k)});'
    if n in ("double", "float32"):
        return f'args.real("{p.name}", {name}, {lib_kind(k)});'
    if n == "char":
        return f'args.character("{p.name}", {name});'
    if n == "str":
        return f'args.string("{p.name}", {name});'
    if n == "object":
        return f'args.variant("{p.name}", {name});'
    if n == "bytes":
        return f'args.bytes("{p.name}", {name});'
    if n == "DateTime":
        return f'args.datetime("{p.name}", {name});'
    if n == "TimeSpan":
        return f'args.timespan("{p.name}", {name});'
    if n in ("Decimal", "Guid", "Color", "Size"):
        size = native.SCALAR_ARGS[n][1]
        return f'args.record("{p.name}", {name}, {size}, {lib_kind(k)});'
    return f'args.reference("{p.name}", {name}, {lib_kind(k)});'


def default_return(rtype):
    return "" if rtype == "void" else {"void*": "nullptr"}.get(rtype, "0")


def result_code(kind, prop=None):
    """The statement that ends a member: (statement, extra out argument name)."""
    form = native.result_form(kind)
    fetch = f'"{prop}"' if prop else None

    def call(fn, *more):
        args = ([fetch] if fetch else []) + list(more)
        prefix = "get_" if prop else "result_"
        return f"inv.{prefix}{fn}({', '.join(args)})"

    if kind.category == "void":
        return "inv.result_void();"
    if form[0] == "out":
        if form[1] == "ReturnedRef*":
            return call("returned", "out", info_ref(kind)) + ";"
        if form[1] == "ReturnedValue*":
            return call("returned_value", "out", info_ref(kind)) + ";"
        return call("record", "out", str(form[2])) + ";"
    rtype = form[1]
    if kind.category == "array":
        return f"return {call('handle', info_ref(kind))};"
    if kind.category == "type":
        if kind.type.kind in ("enum", "flags"):
            return f"return {call('enum', 'gen::' + type_info_name(kind.type))};"
        return f"return {call('handle', info_ref(kind))};"
    n = kind.name
    if n == "bool":
        return f"return {call('bool')};"
    if n in ("int16", "int32", "int64", "uint8"):
        return f"return static_cast<{rtype}>({call('integer')});"
    if n in ("double", "float32"):
        return f"return static_cast<{rtype}>({call('double')});"
    if n == "char":
        return f"return {call('char')};"
    if n == "str":
        return f"return {call('str')};"
    if n == "bytes":
        return f"return {call('bytes')};"
    if n == "object":
        return f"return {call('object')};"
    raise ValueError(f"no result code for {kind}")


def out_default(p, slot):
    """Fills the slot of an out or ref parameter: the value a scripted result
    names for it, else the incoming value for ref parameters passed by value,
    else the kind's default. Records and returned references are not scripted."""
    form = native.out_slot_form(p.kind)
    name = f'"{p.name}"'
    if form == "void**":
        value = f"inv.out_str({name})" if p.kind.name == "str" else "lib::none_reference()"
        return f"if ({slot}) *{slot} = {value};"
    if form in ("void*", "ReturnedRef*", "ReturnedValue*"):
        return f"if ({slot}) std::memset({slot}, 0, sizeof *{slot});" if form != "void*" else ""
    incoming = p.mode == "ref" and native.arg_form(p.kind)[0] == form[:-1]
    if form == "uint64_t*":
        current = f"a_{p.name}" if incoming else "0"
        return f"if ({slot}) *{slot} = inv.out_handle({name}, {info_ref(p.kind)}, {current});"
    if incoming:
        fallback = f"a_{p.name}"
    elif p.kind.type_kind in ("enum", "flags"):
        fallback = f"gen::{type_info_name(p.kind.type)}.first_member"
    else:
        fallback = "0"
    ctype = form[:-1]
    if ctype in ("double", "float"):
        return f"if ({slot}) *{slot} = static_cast<{ctype}>(inv.out_double({name}, {fallback}));"
    if ctype == "uint16_t":
        return f"if ({slot}) *{slot} = inv.out_char({name}, {fallback});"
    return f"if ({slot}) *{slot} = static_cast<{ctype}>(inv.out_integer({name}, {fallback}));"


def member_function(t, member, params, result, instance, body_kind, prop=None):
    rtype, arg_types = native.signature(params, result, instance)
    names = (["h"] if instance else [])
    for p in params:
        names.append("a_" + p.name)
        if p.mode != "in":
            names.append("a_" + p.name + "_slot")
    if native.result_form(result)[0] == "out":
        names.append("out")
    decl = ", ".join(f"{ty} {nm}" for ty, nm in zip(arg_types, names))
    lines = [f"{rtype} {member}({decl}) {{", "  lib::Args args;"]
    if instance:
        lines.append("  args.instance(h);")
    for p in params:
        lines.append("  " + decode(p, "a_" + p.name))
    lines.append(f'  lib::Invocation inv(gen::{type_info_name(t)}, "{member}", args);')
    begin = "inv.begin(h)" if instance else "inv.begin()"
    lines.append(f"  if (!{begin}) return{(' ' + default_return(rtype)) if rtype != 'void' else ''};")
    for p in params:
        if p.mode != "in":
            code = out_default(p, "a_" + p.name + "_slot")
            if code:
                lines.append("  " + code)
    if body_kind == "ctor":
        lines.append(f"  return inv.construct(gen::{type_info_name(t)});")
    elif body_kind == "set":
        lines.append(f'  inv.set("{prop}");')
    else:
        lines.append("  " + result_code(result, prop))
    lines.append("}")
    return "\n".join(lines)


def plumbing_functions(t):
    info = "gen::" + type_info_name(t)
    if t.is_enum:
        return [
            f"int32_t btp_TypeOf(uint64_t* out) {{ return lib::btp_type_of({info}, out); }}",
            f"int32_t btp_CastTo(const InteropArg* ref, int32_t* out) {{ return lib::btp_enum_cast_to({info}, ref, out); }}",
            f"int32_t btp_ReInterpretObj(uint64_t h, int32_t* out) {{ return lib::btp_enum_reinterpret_obj({info}, h, out); }}",
            f"int32_t btp_AsUniEnum(int32_t value, uint64_t* out) {{ return lib::btp_as_uni_enum({info}, value, out); }}",
            f"int32_t btp_CastAs(uint64_t h, int32_t* out) {{ return lib::btp_enum_cast_as({info}, h, out); }}",
            f"int32_t btp_IsAssignable(uint64_t h) {{ return lib::btp_is_assignable({info}, h); }}",
            f"int32_t btp_GetType(int32_t value, uint64_t* out) {{ return lib::btp_get_type({info}, value, out); }}",
        ]
    out = [
        f"int32_t btp_TypeOf(uint64_t* out) {{ return lib::btp_type_of({info}, out); }}",
        f"int32_t btp_CastTo(const InteropArg* ref, uint64_t* out) {{ return lib::btp_cast_to({info}, ref, out); }}",
    ]
    if t.kind != "interface":
        out.append(f"int32_t btp_ReInterpretObj(uint64_t h, uint64_t* out) "
                   f"{{ return lib::btp_reinterpret_obj({info}, h, out); }}")
    if t.kind == "class":
        out.append(f"int32_t btp_CastAs(uint64_t h, uint64_t* out) {{ return lib::btp_cast_as({info}, h, out); }}")
        out.append(f"int32_t btp_IsAssignable(uint64_t h) {{ return lib::btp_is_assignable({info}, h); }}")
    else:  # interfaces and value types pass a record
        out.append(f"int32_t btp_CastAs(const InteropArg* ref, uint64_t* out) "
                   f"{{ return lib::btp_cast_as_ref({info}, ref, out); }}")
        out.append(f"int32_t btp_IsAssignable(const InteropArg* ref) "
                   f"{{ return lib::btp_is_assignable_ref({info}, ref); }}")
    return out


def bridge_source(t):
    slots = naming.slots(t)
    functions = []
    if not t.is_enum:
        for o in t.ctors:
            functions.append(member_function(t, o.bridge, o.params, Kind("type", t.name, type=t), False, "ctor"))
        for m in t.methods:
            for o in m.overloads:
                functions.append(member_function(t, o.bridge, o.params, o.result, not o.static, "call"))
        for p in t.props:
            prefix = "sa_" if p.static else "_"
            value = Param("value", p.kind)
            functions.append(member_function(t, f"get{prefix}{p.net_name}", [], p.kind, not p.static, "get",
                                             prop=p.net_name))
            if p.writable:
                functions.append(member_function(t, f"set{prefix}{p.net_name}", [value], Kind("void", "void"),
                                                 not p.static, "set", prop=p.net_name))
        if t.indexer is not None:
            functions.append(
                "int32_t btp_SqGetItem(uint64_t h, int32_t index, uint64_t* out) {\n"
                "  lib::Args args;\n  args.instance(h);\n  args.integer(\"index\", index);\n"
                f"  lib::Invocation inv(gen::{type_info_name(t)}, \"btp_SqGetItem\", args);\n"
                "  if (!inv.begin(h)) return 1;\n  return inv.get_item(index, out);\n}")
    functions.extend(plumbing_functions(t))
    registrations = ",\n".join(f'        {{"{s}", refhost::entry_point(&{s})}}' for s in slots)
    return (HEADER +
            f"// The bridge class of {t.full_name}.\n"
            "#include <cstring>\n\n"
            '#include "generated_types.h"\n\n'
            "namespace {\n\n"
            "namespace gen = refhost::gen;\n"
            "namespace lib = refhost::lib;\n"
            "using refhost::InteropArg;\nusing refhost::ReturnedRef;\nusing refhost::ReturnedValue;\n"
            "using refhost::StringView;\nusing ByteArrayView = refhost::py::ByteArrayView;\n\n" +
            "\n\n".join(functions) + "\n\n"
            f"const refhost::ClassRegistration kRegistration{{\n    \"{naming.bridge_class(t)}\",\n"
            f"    {{\n{registrations}\n    }}}};\n\n"
            "}  // namespace\n")


def type_info(t):
    kind = TYPE_KIND_CHAR[t.kind]
    base = f'"{t.base.full_name}"' if t.base else "nullptr"
    first = t.members[0].value if t.is_enum else 0
    abstract = "true" if t.abstract or t.kind == "interface" else "false"
    return (f"const lib::TypeInfo {type_info_name(t)}{{\"{t.full_name}\", \"{naming.bridge_class(t)}\", "
            f"'{kind}', {base}, {abstract}, {'true' if t.disposable else 'false'}, "
            f"{'true' if t.iterable else 'false'}, {first}}};")


def array_info(a):
    element_type = native.net_type_name(a.element)
    elem_full = f'"{element_type}"' if a.element.category == "type" else "nullptr"
    return (f"const lib::TypeInfo {array_info_name(a)}{{\"{element_type}[]\", "
            f"\"{naming.array_class(a)}\", 'a', nullptr, false, false, false, 0, "
            f"{lib_kind(a.element)}, {elem_full}}};")


def catalog_header(api):
    lines = [HEADER, "// The TypeInfo of every described type and array type.", "#pragma once", "",
             '#include "library.h"', '#include "registry.h"', "", "namespace refhost::gen {", ""]
    for t in api.types:
        lines.append(f"extern const lib::TypeInfo {type_info_name(t)};")
    for a in api.arrays:
        lines.append(f"extern const lib::TypeInfo {array_info_name(a)};")
    lines += ["", "}  // namespace refhost::gen", ""]
    return "\n".join(lines)


def catalog_source(api):
    lines = [HEADER, '#include "generated_types.h"', "", "namespace refhost::gen {", ""]
    for t in api.types:
        lines.append(type_info(t))
    for a in api.arrays:
        lines.append(array_info(a))
    lines += ["", "namespace {", ""]
    for t in api.types:
        lines.append(f"const lib::TypeRegistration kRegister_{naming.c_ident(t.full_name)}{{{type_info_name(t)}}};")
    for a in api.arrays:
        lines.append(f"const lib::TypeRegistration kRegister_{array_info_name(a)}{{{array_info_name(a)}}};")
    lines += ["", "}  // namespace", "}  // namespace refhost::gen", ""]
    return "\n".join(lines)


ELEMENT_TRAITS = {"str": "StrElement", "int32": "Int32Element", "double": "DoubleElement",
                  "Color": "ColorElement"}


def arrays_source(api):
    lines = [HEADER, "// The generic array classes of the described array types.",
             '#include "array_members.h"', '#include "generated_types.h"', "", "namespace {", ""]
    for a in api.arrays:
        spec = f"Array_{a.hash}"
        if not a.wrapper:  # an assignability table only
            lines += [
                f"int32_t {spec}_IsAssignable(uint64_t h) {{",
                f'  return refhost::lib::btp_array_is_assignable("{naming.array_class(a)}", '
                f'"{native.net_type_name(a.element)}[]", h);',
                "}",
                f'const refhost::ClassRegistration kRegister_{spec}{{"{naming.array_class(a)}", '
                f'{{{{"btp_IsAssignable", refhost::entry_point(&{spec}_IsAssignable)}}}}}};',
                "",
            ]
            continue
        traits = ELEMENT_TRAITS.get(a.element.name if a.element.category == "scalar" else "", "HandleElement")
        lines += [
            f"struct {spec} {{",
            f'  static constexpr const char* kClass = "{naming.array_class(a)}";',
            f'  static constexpr const char* kType = "{native.net_type_name(a.element)}[]";',
            f"  using Element = refhost::lib::{traits};",
            "};",
            f"const refhost::ClassRegistration kRegister_{spec}{{{spec}::kClass, {{VARNOX_LIB_ARRAY_MEMBERS({spec})}}}};",
            "",
        ]
    lines += ["}  // namespace", ""]
    return "\n".join(lines)


def outputs(api):
    """{file name: content} of the reference host's generated sources."""
    files = {"generated_types.h": catalog_header(api), "generated_types.cpp": catalog_source(api),
             "generated_arrays.cpp": arrays_source(api)}
    for t in api.types:
        files[f"bridge_{naming.c_ident(t.full_name)}.cpp"] = bridge_source(t)
    return files
