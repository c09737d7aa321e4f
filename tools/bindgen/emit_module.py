"""The Python side: per described type its type object (or enumeration
builder), method and property tables, members and per-type functions; the
module initializers' registration lists; the generic array instances.

Every member is thin: it parses and converts with the shared converters,
calls one delegate of the type's table and finishes with a shared finisher
(src/interop/shapes/)."""
from apidesc import Kind, Param, collect, placed
import emit_generic
import kinds
import lists
import naming
import native

HEADER = "// Generated from the API description by tools/bindgen: do not edit.\n"
INTEROP_TYPE_OBJECTS = {
    "_IterableWrapper": "IterableWrapper_Type", "_IColWrapper": "IColWrapper_Type",
    "_IDisposableWrapper": "IDisposableWrapper_Type", "_IListWrapper": "IListWrapper_Type",
    "_ColBaseWrapper": "ColBaseWrapper_Type",
}


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fn_type(params, result, instance):
    rtype, args = native.signature(params, result, instance)
    return f"{rtype} (*)({', '.join(args)})"


# The typed, named slot accessors the members of the file being emitted call,
# by accessor name: each reads its bridge member's slot once, with the
# signature stated there and nowhere else.
_accessors = {}


def delegate(t, member, params, result, instance):
    """The call target of a bridge member: its accessor, called."""
    name = f"{t.name}_{naming.c_ident(member)}"
    signature = fn_type(params, result, instance)
    index = naming.slot_index(t, member)
    known = _accessors.setdefault(name, (signature, t.name, index))
    assert known == (signature, t.name, index), f"{name} is called with two signatures"
    return f"{name}()"


def accessor_definitions():
    """The accessors collected since the last file, emptied for the next."""
    lines = [f"inline NetDelegate<{signature}> {name}() {{ return {owner}_delegates().slot<{signature}>({index}); }}\n"
             for name, (signature, owner, index) in _accessors.items()]
    _accessors.clear()
    return "".join(lines) + ("\n" if lines else "")


# Status dependencies, in the order the statuses test them.
def status_probes(t):
    probes = []
    if t.base is not None:
        probes.append(f"{t.base.name}_init_failed")
    if t.interop_base == "_ColBaseWrapper":
        probes += ["ColBaseWrapper_init_failed", "SiApiCntList_init_failed", "SiApiCntCollection_init_failed",
                   "SiApiEnumerable_init_failed"]
    if t.iterable and t.interop_base is None:
        probes.append("SiApiEnumerable_init_failed")
    probes += emit_generic.collection_probes(t)
    if t.disposable:
        probes.append("SiApiDisposable_init_failed")
    return probes + lists.status_probes(t)


def table_functions(t, count):
    members = ",\n".join("    " + c_string(m) for m in naming.slots(t))
    n = t.name
    return f"""const char* const k{n}BridgeMembers[{count}] = {{
{members}
}};

}}  // namespace

bool {n}_bind_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* member, void** slot) {{
  return shapes::bind_type_delegate(table, host, k{n}Bridge, member, slot);
}}

TypeDelegateTable& {n}_load_delegates(TypeDelegateTable& table) {{
  return shapes::load_type_delegates(table, k{n}BridgeMembers, {n}_bind_delegate);
}}

TypeDelegateTable& {n}_delegates() {{
  // Made and bound on first use; every call after that tests one guard.
  static TypeDelegateTable& bound = []() -> TypeDelegateTable& {{
    static TypeDelegateTableOf<{count}> table;
    return {n}_load_delegates(table);
  }}();
  return bound;
}}

{status_functions(n, status_probes(t))}"""


# `<n>_init_status`, `<n>_check_init` and `<n>_init_failed` over `<n>_delegates`.
status_functions = emit_generic.status_functions


# --- members ----------------------------------------------------------------

def parse_lines(o):
    """Locals, the PyArg call and the passed expressions of an overload's parameters."""
    params = o.params
    decls, targets, passed, outs = [], [], [], []
    for i, p in enumerate(params):
        name = f"a{i}"
        decl, target, pas = kinds.local(p.kind, name)
        decls.append(decl)
        if p.mode == "in":
            targets.append(f"{kinds.converter(p.kind)}, {target}")
            passed.append(pas)
        else:
            slot_decl, slot_addr, _, cleanup = kinds.out_slot(p.kind, f"{name}_slot")
            decls.append(slot_decl)
            decls.append(f"OutArgHolder {name}_holder{{nullptr, {kinds.converter(p.kind)}, {target}}};")
            targets.append(f"convert_out_arg, &{name}_holder")
            passed += [pas, slot_addr]
            outs.append((p, name, cleanup))
    fmt = "O&" * len(params)
    return decls, fmt, targets, passed, outs


def out_finish(outs, module, fail_result):
    """Statements run after the call for out and ref parameters."""
    if not outs:
        return []
    lines = ["if (PyErr_Occurred()) {"]
    for p, name, cleanup in outs:
        if cleanup:
            lines.append(f"  {cleanup}")
    lines += [f"  {fail_result}", "}"]
    lists = ", ".join(f"{name}_holder.list" for _, name, _ in outs)
    values = ", ".join(kinds.wrap_value(p.kind, f"{name}_slot", module) for p, name, _ in outs)
    lines += [f"PyObject* out_lists[] = {{{lists}}};", f"PyObject* out_values[] = {{{values}}};",
              f"res = shapes::finish_with_outs(res, out_lists, out_values, {len(outs)});"]
    return lines


@placed(lambda t, o, *_, **__: o.where, "a member")
def overload_function(t, o, name, module, ctor=False, inline=False):
    """int name(self, args, kwargs, result-or-status): 0 when parsing failed.
    `inline`: the overload a method runs first, inlined into the method."""
    decls, fmt, targets, passed, outs = parse_lines(o)
    kw = ", ".join([c_string(p.name) for p in o.params] + ["nullptr"])
    out_param = "int* status" if ctor else "PyObject** result"
    lines = [f"{'[[gnu::always_inline]] inline ' if inline else ''}int {name}(PyObject* {'self' if (not o.static or ctor) else ''}, PyObject* args, PyObject* kwargs, {out_param}) {{"]
    lines.append(f"  static const char* const kw[] = {{{kw}}};")
    lines += ["  " + d for d in decls]
    parse = f"shapes::parse_arguments(args, kwargs, {c_string(fmt)}, kw"
    parse += "".join(", " + tgt for tgt in targets) + ")"
    lines.append(f"  if (!{parse}) return 0;")
    instance = not o.static and not ctor
    call_args = (["wrapper_handle(self)"] if instance else []) + passed
    if ctor:
        fn = delegate(t, o.bridge, o.params, Kind("type", t.name, type=t), False)
        value = "true" if t.kind == "struct" else "false"
        lines.append(f"  uint64_t handle = {fn}({', '.join(call_args)});")
        lines.append(f"  *status = shapes::store_constructed(self, handle, {value});")
        lines.append("  return 1;")
        lines.append("}")
        return "\n".join(lines)
    fn = delegate(o.owner if o.inherited else t, o.bridge, o.params, o.result, instance)
    lines += ["  " + s for s in kinds.result_code(o.result, call_args, fn, module)]
    lines += ["  " + s for s in out_finish(outs, module, "*result = nullptr; Py_XDECREF(res); return 1;")]
    lines += ["  *result = res;", "  return 1;", "}"]
    return "\n".join(lines)


SCALAR_PROBES = {"bool": "kBool", "int16": "kInteger", "int32": "kInteger", "int64": "kInteger",
                 "uint8": "kInteger", "double": "kFloat", "float32": "kFloat", "char": "kStr",
                 "str": "kStr", "object": "kVariant"}


def param_probe(p):
    """The probe of a parameter's converter family (overload_probe.h): its
    kind and, for a class, interface or value type, the type."""
    kind = p.kind
    if p.mode != "in":
        probe, type_ = "kEffects", None
    elif kind.category == "scalar":
        probe, type_ = SCALAR_PROBES.get(kind.name, "kEffects"), None
    elif kind.category == "array":
        probe, type_ = "kArray", None
    elif kind.type.kind in ("enum", "flags"):
        probe, type_ = "kEnum", None
    else:
        probe, type_ = ("kInstance" if kind.type.kind == "class" else "kExact"), f"&{kind.type.name}_Type"
    return f"shapes::ProbeKind::{probe}, {type_ or 'nullptr'}"


def overload_table(table_type, table, names, overloads):
    """The probe lists of a chain's overloads and the table of {function, probe}."""
    out, entries = [], []
    for name, o in zip(names, overloads):
        if o.params:
            probes = ", ".join(f"{{{c_string(p.name)}, {param_probe(p)}}}" for p in o.params)
            out.append(f"const shapes::ParamProbe k{name}_probe[] = {{{probes}}};")
            entries.append(f"{{{name}, {{k{name}_probe, {len(o.params)}}}}}")
        else:
            entries.append(f"{{{name}, {{nullptr, 0}}}}")
    out.append(f"const shapes::{table_type} {table}[] = {{{', '.join(entries)}}};")
    return "\n".join(out)


@placed(lambda t, m, module: m.where, "a member")
def method_code(t, m, module):
    """The functions of one Python method and its method-table entry."""
    base = f"{t.name}_{m.py_name}"
    out = []
    static_check = f"  if ({t.name}_check_init()) return nullptr;\n" if m.static else ""
    if len(m.overloads) == 1 and not m.overloads[0].params:
        o = m.overloads[0]
        instance = not o.static
        call_args = ["wrapper_handle(self)"] if instance else []
        fn = delegate(t, o.bridge, o.params, o.result, instance)
        body = "\n".join("  " + s for s in kinds.result_code(o.result, call_args, fn, module))
        self_name = "self" if instance else ""
        out.append(f"PyObject* {base}(PyObject* {self_name}, PyObject*) {{\n{static_check}{body}\n  return res;\n}}")
        flags = "METH_NOARGS" + (" | METH_STATIC" if m.static else "")
    else:
        names = []
        for index, o in enumerate(m.overloads):
            name = f"{base}_{index}"
            names.append(name)
            out.append(overload_function(t, o, name, module, inline=index == 0))
        if len(names) == 1:
            out.append(f"PyObject* {base}(PyObject* self, PyObject* args, PyObject* kwargs) {{\n"
                       f"{static_check}  PyObject* result = nullptr;\n"
                       f"  {names[0]}(self, args, kwargs, &result);\n  return result;\n}}")
        else:
            out.append(overload_table("Overload", f"k{base}_overloads", names, m.overloads) + "\n\n"
                       f"PyObject* {base}(PyObject* self, PyObject* args, PyObject* kwargs) {{\n"
                       f"{static_check}  return shapes::call_overloads<{names[0]}>(self, args, kwargs, k{base}_overloads, "
                       f"{len(names)});\n}}")
        flags = "METH_VARARGS | METH_KEYWORDS" + (" | METH_STATIC" if m.static else "")
    func = base if "NOARGS" in flags else f"reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>({base}))"
    entry = f"    {{{c_string(m.py_name)}, {func}, {flags}, nullptr}},"
    return out, entry


def ctor_code(t, module):
    if not t.ctors:
        return [], "wrapper_init_forbidden"
    out = []
    names = []
    for index, o in enumerate(t.ctors):
        name = f"{t.name}_ctor_{o.number}"
        names.append(name)
        out.append(overload_function(t, o, name, module, ctor=True, inline=index == 0))
    if len(names) == 1:
        out.append(f"int {t.name}_init(PyObject* self, PyObject* args, PyObject* kwargs) {{\n"
                   f"  int status = -1;\n  {names[0]}(self, args, kwargs, &status);\n  return status;\n}}")
    else:
        out.append(overload_table("CtorOverload", f"k{t.name}_ctors", names, t.ctors) + "\n\n"
                   f"int {t.name}_init(PyObject* self, PyObject* args, PyObject* kwargs) {{\n"
                   f"  return shapes::construct_overloads<{names[0]}>(self, args, kwargs, k{t.name}_ctors, {len(names)});\n}}")
    return out, f"{t.name}_init"


@placed(lambda t, p, module: p.where, "a property")
def getter_code(t, p, module):
    prefix = "getsa_" if p.static else "get_"
    member = prefix + p.net_name
    instance = not p.static
    fn = delegate(t, member, [], p.kind, instance)
    call_args = ["wrapper_handle(self)"] if instance else []
    body = "\n".join("  " + s for s in kinds.result_code(p.kind, call_args, fn, module))
    # "prop_" keeps an instance getter apart from a method of the same Python
    # name (the method get_image_data beside the property image_data).
    name = f"{t.name}_{prefix}{p.py_name}" if p.static else f"{t.name}_prop_get_{p.py_name}"
    check = f"  if ({t.name}_check_init()) return nullptr;\n" if p.static else ""
    self_name = "self" if instance else ""
    return name, f"PyObject* {name}(PyObject* {self_name}, void*) {{\n{check}{body}\n  return res;\n}}"


@placed(lambda t, p, module: p.where, "a property")
def setter_code(t, p, module):
    prefix = "setsa_" if p.static else "set_"
    member = prefix + p.net_name
    instance = not p.static
    fn = delegate(t, member, [Param("value", p.kind)], Kind("void", "void"), instance)
    decl, target, passed = kinds.local(p.kind, "a0")
    call_args = (["wrapper_handle(self)"] if instance else []) + [passed]
    convert = kinds.converter(p.kind)
    if instance:
        name = f"{t.name}_prop_set_{p.py_name}"
        return name, (f"int {name}(PyObject* self, PyObject* value, void*) {{\n"
                      f"  if (!value) return shapes::refuse_delete(self, {c_string(p.py_name)});\n"
                      f"  {decl}\n  if (!{convert}(value, {target})) return -1;\n"
                      f"  {fn}({', '.join(call_args)});\n  return shapes::setter_status();\n}}")
    name = f"{t.name}_set_{p.py_name}_static"
    return name, (f"PyObject* {name}(PyObject*, PyObject* value) {{\n"
                  f"  if ({t.name}_check_init()) return nullptr;\n"
                  f"  {decl}\n  if (!{convert}(value, {target})) return nullptr;\n"
                  f"  {fn}({', '.join(call_args)});\n  return shapes::finish_void();\n}}")


# --- types ------------------------------------------------------------------

FORMS = {"class": "kClass", "interface": "kInterface", "struct": "kValue"}


@placed(lambda t: t.where, "a type")
def class_source(t):
    _accessors.clear()  # a file abandoned on an error leaves none behind
    module = t.module
    n = t.name
    slots = naming.slots(t)
    btp = slots.index("btp_TypeOf")
    parts = [f"const char* const k{n}Bridge = {c_string(naming.bridge_class(t))};", table_functions(t, len(slots))]
    replaces = ", true" if t.replaces_converter_errors else ""
    parts.append(f"namespace {{\n\nconst shapes::ClassShape k{n}Shape{{&{n}_Type, {c_string(n)}, "
                 f"shapes::WrapperForm::{FORMS[t.kind]}, {n}_delegates, {n}_check_init, {btp}{replaces}}};\n")
    ctor_functions, init = ctor_code(t, module)
    parts += ctor_functions
    entries = lists.method_entries(t)
    if t.disposable:
        entries += ["    VARNOX_ENTER_METHOD,", "    VARNOX_EXIT_METHOD,"]
    for m in t.methods:
        functions, entry = method_code(t, m, module)
        parts += functions
        entries.append(entry)
    entries.append("    VARNOX_STRUCT_GET_TYPE_METHOD," if t.kind == "struct" else "    VARNOX_GET_TYPE_METHOD,")
    getset = lists.getset_entries(t)
    statics = []
    for p in t.props:
        getter, code = getter_code(t, p, module)
        parts.append(code)
        setter = "nullptr"
        if p.writable:
            setter, code = setter_code(t, p, module)
            parts.append(code)
        if p.static:
            statics.append((p, getter))
            if p.writable:
                entries.append(f"    {{{c_string('set_' + p.py_name)}, {setter}, METH_O | METH_STATIC, nullptr}},")
        else:
            getset.append(f"    {{{c_string(p.py_name)}, {getter}, {setter}, nullptr, nullptr}},")
    entries.append(f"    VARNOX_CLASS_PLUMBING_METHODS(k{n}Shape),")
    parts.append(f"PyMethodDef k{n}Methods[] = {{\n" + "\n".join(entries) + "\n    {nullptr, nullptr, 0, nullptr},\n};")
    parts.append(f"PyGetSetDef k{n}GetSet[] = {{\n" + "".join(g + "\n" for g in getset) +
                 "    {nullptr, nullptr, nullptr, nullptr, nullptr},\n};")
    if statics:
        fields = "".join(f"    {{{c_string(p.py_name)}, {g}, nullptr, nullptr, nullptr}},\n" for p, g in statics)
        parts.append(f"PyGetSetDef k{n}StaticFields[] = {{\n{fields}    {{nullptr, nullptr, nullptr, nullptr, nullptr}},\n}};")
    base = "nullptr"
    if t.base is not None:
        base = f"&{t.base.name}_Type"
    elif t.interop_base:
        base = f"&{INTEROP_TYPE_OBJECTS[t.interop_base]}"
    iterable = "enumerable_wrapper_iter" if t.iterable and not t.interop_base else emit_generic.collection_iter(t)
    list_code, sequence, mapping = lists.slot_records(t)
    if list_code:
        parts.append(list_code)
    elif t.indexer is not None:  # the item slot alone: no length, slicing or assignment
        sequence = f"&k{n}Sequence"
        item = (f"shapes::indexer_object_sq_item<k{n}Shape>" if t.indexer.category == "scalar" else
                f"shapes::indexer_sq_item<k{n}Shape, {t.indexer.type.name}_wrap_handle>")
        parts.append(f"PySequenceMethods k{n}Sequence = {{nullptr, nullptr, nullptr, {item}}};")
    parts.append("}  // namespace\n")
    parts.append(
        f"PyTypeObject {n}_Type = shapes::make_wrapper_type({{{c_string(t.py_full_name)}, "
        f"{'true' if t.kind == 'struct' else 'false'}, {base}, shapes::wrapper_new<k{n}Shape>, {init}, "
        f"k{n}Methods, k{n}GetSet, {iterable}, {sequence or 'nullptr'}, {mapping or 'nullptr'}}});")
    kind_converter = {"class": "convert_class_arg", "interface": "convert_interface_arg",
                      "struct": "convert_value_arg"}[t.kind]
    parts.append(f"int {n}_convert_arg(PyObject* value, void* out) {{ return shapes::{kind_converter}(k{n}Shape, value, out); }}")
    parts.append(f"PyObject* {n}_wrap_handle(uint64_t handle) {{ return wrap_object_handle(handle, &{n}_Type); }}")
    if statics:
        parts.append(f"int {n}_install_static_properties() {{\n"
                     f"  return shapes::install_static_properties(&{n}_Type, k{n}StaticFields);\n}}")
    return source_file(t, "\n\n".join(parts))


@placed(lambda t: t.where, "an enumeration")
def enum_source(t):
    n = t.name
    members = ",\n".join(f"    {{{c_string(m.name)}, {m.value}}}" for m in t.members)
    slots = naming.slots(t)
    parts = [f"const char* const k{n}Bridge = {c_string(naming.bridge_class(t))};", table_functions(t, len(slots))]
    parts.append(f"""PyObject* {n}_class = nullptr;

namespace {{

PyObject* {n}_value_map = nullptr;

const shapes::EnumMemberDef k{n}Members[] = {{
{members}
}};

extern PyMethodDef k{n}Methods[];

}}  // namespace

extern const shapes::EnumShape k{n}Shape;
const shapes::EnumShape k{n}Shape{{{c_string(n)}, {c_string(t.module)}, {'true' if t.kind == 'flags' else 'false'}, k{n}Members, {len(t.members)}, &{n}_class, &{n}_value_map, {n}_delegates, {n}_check_init, k{n}Methods{', true' if t.byte_values else ''}}};

namespace {{

PyMethodDef k{n}Methods[] = {{
    VARNOX_ENUM_METHODS(k{n}Shape),
    {{nullptr, nullptr, 0, nullptr}},
}};

}}  // namespace

PyObject* {n}_build_enum() {{ return shapes::build_enum(k{n}Shape); }}
PyObject* {n}_from_int(int32_t value) {{ return shapes::enum_from_int(k{n}Shape, value); }}
int {n}_convert_arg(PyObject* value, void* out) {{ return shapes::enum_convert_arg(k{n}Shape, value, out); }}""")
    return source_file(t, "\n\n".join(parts))


def source_file(t, body):
    return (HEADER + f"// {t.py_full_name} ({t.full_name}).\n"
            '#include "generated_module.h"\n\n'
            "namespace {\n\n" + accessor_definitions() + body + "\n")


@placed(lambda t: t.where, "a type")
def declarations(t):
    n = t.name
    common = [
        f"TypeDelegateTable& {n}_delegates();",
        f"TypeDelegateTable& {n}_load_delegates(TypeDelegateTable& table);",
        f"bool {n}_bind_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* member, void** slot);",
        f"const TypeInitStatus& {n}_init_status();",
        f"int {n}_check_init();",
        f"bool {n}_init_failed(std::string& text);",
        f"int {n}_convert_arg(PyObject* value, void* out);",
    ]
    if t.is_enum:
        return common + [f"extern PyObject* {n}_class;", f"PyObject* {n}_build_enum();",
                         f"PyObject* {n}_from_int(int32_t value);"]
    out = common + [f"extern PyTypeObject {n}_Type;", f"PyObject* {n}_wrap_handle(uint64_t handle);"]
    if any(p.static for p in t.props):
        out.append(f"int {n}_install_static_properties();")
    return out


def header(api):
    lines = [HEADER, "// The per-type functions of every described type, the generic array", "// instances and the module initializers.",
             "#pragma once", "", "#include <Python.h>", "", "#include <cstdint>", "#include <string>", "",
             '#include "base_types.h"', '#include "bridge_hosts.h"', '#include "class_shape.h"',
             '#include "composite_converters.h"', '#include "date_decimal_guid.h"', '#include "element_list_shape.h"',
             '#include "enum_shape.h"',
             '#include "interop_types.h"', '#include "module_shape.h"', '#include "result_conversion.h"',
             '#include "returned_ref.h"', '#include "scalar_converters.h"', '#include "siapi_tables.h"',
             '#include "static_callbacks.h"', '#include "string_view.h"', '#include "type_tables.h"', '#include "value_kinds.h"',
             '#include "wrapper_object.h"', ""]
    for t in api.types:
        lines.append(f"// {t.py_full_name}")
        lines += declarations(t)
        lines.append("")
    lines += emit_generic.declarations(api)
    lines += lists.declarations(api)
    lines.append("// Module initializers and registration lists.")
    for m in api.modules():
        lines.append(f"extern const shapes::ModuleSpec {module_spec_name(m)};")
        lines.append(f"extern const shapes::SubmoduleEntry {submodule_list_name(m)}[];")
        if m != "varnox.tabrix":
            lines.append(f"PyObject* {m.split('.')[-1]}_module_init();")
    lines.append("")
    return "\n".join(lines)


def module_spec_name(module):
    return "k" + naming.c_ident(module) + "_spec"


def submodule_list_name(module):
    return "k" + naming.c_ident(module) + "_submodules"


@placed(lambda api, module: module_place(api, module), "a module")
def ordered(api, module):
    """(types, enums) of a module in the order of its .module lists (else as described)."""
    described = api.module_types(module)
    classes = [t for t in described if not t.is_enum]
    enums = [t for t in described if t.is_enum]
    order = api.orders.get(module)
    if order:  # the description lists every described type (checked when read)
        classes.sort(key=lambda t: order.types.index(t.name))
        enums.sort(key=lambda t: order.enums.index(t.name))
    return classes, enums


def registration_source(api):
    lines = [HEADER, '#include "generated_module.h"', ""]
    for m in api.modules():
        classes, enums = ordered(api, m)
        key = naming.c_ident(m)
        lines.append("namespace {")
        for t in classes:
            if t.interfaces:
                sets = ", ".join(f"&{INTEROP_TYPE_OBJECTS[i]}" for i in t.interfaces)
                lines.append(f"PyTypeObject* const k{key}_{t.name}_interfaces[] = {{{sets}}};")
        entries = []
        for t in classes:
            interfaces = f"k{key}_{t.name}_interfaces" if t.interfaces else "nullptr"
            static = f"{t.name}_install_static_properties" if any(p.static for p in t.props) else "nullptr"
            entries.append(f"    {{&{t.name}_Type, u\"{t.full_name}\", {'true' if t.kind == 'struct' else 'false'}, "
                           f"{interfaces}, {len(t.interfaces)}, {static}}},")
        lines.append(f"const shapes::TypeEntry k{key}_types[] = {{\n" + "\n".join(entries) +
                     "\n    {nullptr, nullptr, false, nullptr, 0, nullptr},\n};")
        enum_entries = "".join(f"    {{{c_string(e.name)}, {e.name}_build_enum}},\n" for e in enums)
        lines.append(f"const shapes::EnumEntry k{key}_enums[] = {{\n{enum_entries}    {{nullptr, nullptr}},\n}};")
        # The interop base types readied first: the module's own list, else
        # those its types name, in order of first use.
        order = api.orders.get(m)
        used = list(order.interop) if order else []
        for t in classes:
            for i in t.interfaces + ([t.interop_base] if t.interop_base else []):
                if i not in used:
                    used.append(i)
        interop = [f"&{INTEROP_TYPE_OBJECTS[i]}" for i in used]
        lines.append(f"PyTypeObject* const k{key}_interop[] = {{{', '.join(interop + ['nullptr'])}}};")
        lines.append("}  // namespace")
        # The submodules the initializer creates first, each with its own list.
        entries = "".join(f"    {{{c_string(s.split('.')[-1])}, {c_string(s)}, {s.split('.')[-1]}_module_init, "
                          f"{submodule_list_name(s)}}},\n" for s in api.submodules(m))
        lines.append(f"const shapes::SubmoduleEntry {submodule_list_name(m)}[] = {{\n{entries}"
                     f"    {{nullptr, nullptr, nullptr, nullptr}},\n}};")
        lines.append(f"const shapes::ModuleSpec {module_spec_name(m)}{{{c_string(m)}, k{key}_interop, "
                     f"k{key}_types, k{key}_enums, {submodule_list_name(m)}}};")
        lines.append("")
        if m != "varnox.tabrix":
            short = m.split(".")[-1]
            package = m.rsplit(".", 1)[0]
            lines.append(f"namespace {{\nPyModuleDef k{key}_def = {{PyModuleDef_HEAD_INIT, {c_string(m)}, nullptr, -1, nullptr}};\n}}  // namespace\n")
            lines.append(f"PyObject* {short}_module_init() {{\n"
                         f"  return shapes::init_submodule(&k{key}_def, {module_spec_name(m)}, {c_string(package)});\n}}\n")
    return "\n".join(lines) + "\n"


def module_place(api, module):
    """The place of a module: its order's line, else its first type's."""
    order = api.orders.get(module)
    return order.where if order else api.module_types(module)[0].where


def outputs(api):
    """{file name: content}; a failure is raised as DescriptionError at the
    place of the description item that was being written."""
    files = {"generated_module.h": header(api), "generated_registration.cpp": registration_source(api),
             "generated_arrays.cpp": emit_generic.arrays_source(api), "generated_lists.cpp": lists.module_source(HEADER)(api)}
    sources = collect(api.types, lambda t: enum_source(t) if t.is_enum else class_source(t),
                      lambda t: t.where, "a type")
    for t, text in zip(api.types, sources):
        files[f"type_{naming.c_ident(t.full_name)}.cpp"] = text
    return files
