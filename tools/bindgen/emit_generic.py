"""The generic instances of the catalogue in generic.api, C++ side: per
element type its SiApiArray_<hash> table and status, its array wrapper type,
argument converter and element readers, its SiApiEnumerable_<hash> and
SiApiEnumerator_<hash> tables, its iterator type and the iteration slot that
arrays and collections of it share; and the type list of `_generic`'s
initializer. Every instance is one line of the catalogue over the shapes of
src/interop/shapes and src/generic."""
from apidesc import placed
import kinds
import naming

HEADER = "// Generated from the API description by tools/bindgen: do not edit.\n"
ENUMERATOR_MEMBERS = ("MoveNext", "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable")
ARRAY_INTERFACES = ("IListWrapper_Type", "IColWrapper_Type", "IterableWrapper_Type")
ITERATOR_INTERFACES = ("IDisposableWrapper_Type", "IterWrapper_Type")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def status_functions(n, probes):
    """`<n>_init_status`, `<n>_check_init` and `<n>_init_failed` over `<n>_delegates`."""
    return f"""const TypeInitStatus& {n}_init_status() {{
  static const TypeInitStatus status = shapes::compute_type_status({n}_delegates(), {{{", ".join(probes)}}});
  return status;
}}

int {n}_check_init() {{ return check_init_status<{n}_init_status>(); }}

bool {n}_init_failed(std::string& text) {{ return shapes::status_failed({n}_init_status(), text); }}
"""


def table(n, class_name, members):
    """A delegate table `<n>_delegates` bound member by member from `class_name`."""
    listed = ", ".join(c_string(m) for m in members)
    return f"""namespace {{
const char* const k{n}Class = {c_string(class_name)};
const char* const k{n}Members[{len(members)}] = {{{listed}}};
bool {n}_bind_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* member, void** slot) {{
  return shapes::bind_type_delegate(table, host, k{n}Class, member, slot);
}}
}}  // namespace

TypeDelegateTable& {n}_delegates() {{
  static TypeDelegateTableOf<{len(members)}> table;
  static TypeDelegateTable& bound = shapes::load_type_delegates(table, k{n}Members, {n}_bind_delegate);
  return bound;
}}
"""


@placed(lambda a: a.where, "an array")
def element_converter(a):
    e = a.element
    if e.category == "scalar":
        return kinds.SCALAR_CONVERTERS[e.name]
    if e.category == "array":
        return f"{e.array.stem}Array_convert_arg"
    return f"{e.type.name}_convert_arg"


@placed(lambda a: a.where, "an array")
def element_builder(a):
    """The generic::ElementBuilder of one element as .NET hands it out."""
    e = a.element
    if e.category == "array":
        return f"{{generic::ElementForm::kArray, nullptr, &{kinds.array_type_object(e.array)}}}"
    if e.category == "scalar":
        form = {"int32": "kInt32", "bool": "kBool", "double": "kDouble", "float32": "kFloat",
                "DateTime": "kDateTime", "Color": "kColor", "str": "kObject", "object": "kObject"}[e.name]
        return f"{{generic::ElementForm::{form}}}"
    t = e.type
    if t.kind in ("enum", "flags"):
        return f"{{generic::ElementForm::kEnum, nullptr, nullptr, nullptr, {t.name}_from_int}}"
    if t.kind == "interface":
        return f"{{generic::ElementForm::kInterface, nullptr, nullptr, &{t.name}_Type}}"
    value_type = "true" if t.kind == "struct" else "false"
    return f"{{generic::ElementForm::kHandle, {t.name}_wrap_handle, nullptr, nullptr, nullptr, {value_type}}}"


@placed(lambda a: a.where, "an array")
def element_arg_form(a):
    """How the converted element passes into .NET (generic::ElementArgForm)."""
    e = a.element
    if e.category == "scalar":
        form = {"int32": "kInt32", "bool": "kBool", "double": "kDouble", "float32": "kFloat",
                "DateTime": "kDateTime"}.get(e.name, "kAddress")
    elif e.category == "array" or e.type.kind in ("interface", "struct"):
        form = "kAddress"
    elif e.type.kind in ("enum", "flags"):
        form = "kInt32"
    else:
        form = "kHandle"
    return f"generic::ElementArgForm::{form}"


def iterator_type_object(a):
    return f"IterWrapper_{a.hash}_Type"


def array_source(a):
    s = a.stem
    out = [table(f"{s}Array", naming.array_class(a), naming.array_members(a))]
    # An assignability table builds on nothing; an array wrapper type on
    # _ArrayWrapper and on the enumerable table of its element.
    probes = ["ArrayWrapper_init_failed"] + ([f"{s}Enumerable_init_failed"] if a.iterator else []) if a.wrapper else []
    out.append(status_functions(s + "Array", probes))
    type_object = kinds.array_type_object(a)
    if a.wrapper:
        iterate = f"{s}Enumerable_iter" if a.iterator else "nullptr"
        kind = f"k{s}ArrayKind"
        out.append(f"""extern PyTypeObject {type_object};
namespace {{
const shapes::ClassShape k{s}ArrayShape{{&{type_object}, "Array", shapes::WrapperForm::kClass, {s}Array_delegates, {s}Array_check_init, 11}};
const generic::ArrayProtocolShape k{s}ArrayProtocol{{{s}Array_delegates, {element_converter(a)}, {element_arg_form(a)}, {element_builder(a)}}};
using {kind} = generic::ArrayKind<k{s}ArrayProtocol>;
PyMethodDef k{s}ArrayMethods[] = {{
    VARNOX_CLASS_PLUMBING_METHODS(k{s}ArrayShape),
    VARNOX_GET_TYPE_METHOD,
    VARNOX_FIXED_LIST_METHODS({kind}),
    {{nullptr, nullptr, 0, nullptr}},
}};
PyGetSetDef k{s}ArrayGetset[] = {{
    {{"length", list_protocol::get_length<{kind}>, nullptr, nullptr, nullptr}},
    {{nullptr, nullptr, nullptr, nullptr, nullptr}},
}};
PySequenceMethods k{s}ArraySequence = list_protocol::fixed_sequence_methods<{kind}>();
PyMappingMethods k{s}ArrayMapping = list_protocol::mapping_methods<{kind}>();
}}  // namespace
PyTypeObject {type_object} = generic::array_wrapper_type("varnox.tabrix._bindrel._generic.{a.wrapper_name}", shapes::wrapper_new<k{s}ArrayShape>, k{s}ArrayMethods, k{s}ArrayGetset, &k{s}ArraySequence, &k{s}ArrayMapping, {iterate});
""")
    if a.converter:
        wrapper = f"&{type_object}" if a.wrapper else "nullptr"
        assignable = naming.array_members(a).index("btp_IsAssignable")
        out.append(f"""namespace {{
const shapes::ArrayShape k{s}ArrayArgShape{{{wrapper}, {s}Array_delegates, {s}Array_check_init, {assignable}}};
}}  // namespace
int {s}Array_convert_arg(PyObject* value, void* out) {{ return shapes::convert_array_arg(k{s}ArrayArgShape, value, out); }}

extern "C" int32_t {s}_list_element_reader(PyObject* list, int32_t index, void* out) {{
  return shapes::read_list_element(list, index, out, {element_converter(a)});
}}

extern "C" int32_t {s}_sequence_element_reader(PyObject* sequence, int32_t index, PyObject** out_item, void* out) {{
  return shapes::read_sequence_element(sequence, index, out_item, out, {element_converter(a)});
}}
""")
    if a.iterator:
        out.append(iterator_source(a))
    return "\n".join(out)


def iterator_source(a):
    s, h = a.stem, a.hash
    it = iterator_type_object(a)
    return "\n".join([
        table(f"{s}Enumerable", f"{naming.GENERIC_NAMESPACE}.SiApiEnumerable_{h}", ("GetEnumerator",)),
        f"""bool {s}Enumerable_init_failed(std::string& text) {{ return shapes::table_failed({s}Enumerable_delegates(), text); }}
""",
        table(f"{s}Enumerator", f"{naming.GENERIC_NAMESPACE}.SiApiEnumerator_{h}", ENUMERATOR_MEMBERS),
        status_functions(f"{s}Enumerator", ["SiApiDisposable_init_failed"]),
        f"""extern PyTypeObject {it};
namespace {{
const shapes::ClassShape k{s}IteratorPlumbing{{&{it}, "{a.iterator_name}", shapes::WrapperForm::kInterface, {s}Enumerator_delegates, {s}Enumerator_check_init, 1}};
const generic::IteratorShape k{s}Iterator{{k{s}IteratorPlumbing, {element_builder(a)}}};
const generic::EnumerableShape k{s}Enumerable{{{s}Enumerable_delegates, &{it}}};
PyMethodDef k{s}IteratorMethods[] = {{
    VARNOX_CLASS_PLUMBING_METHODS(k{s}IteratorPlumbing),
    VARNOX_GET_TYPE_METHOD,
    VARNOX_ENTER_METHOD,
    VARNOX_EXIT_METHOD,
    {{nullptr, nullptr, 0, nullptr}},
}};
}}  // namespace
PyObject* {s}Enumerable_iter(PyObject* self) {{ return generic::enumerable_iter(k{s}Enumerable, self); }}
PyTypeObject {it} = generic::iterator_type("varnox.tabrix._bindrel._generic.{a.iterator_name}", shapes::wrapper_new<k{s}IteratorPlumbing>, generic::iterator_next_slot<k{s}Iterator>, k{s}IteratorMethods);
"""])


def collection_probes(t):
    """The generic tables a collection of an element type builds on."""
    a = t.element_array
    return [f"{a.stem}Enumerable_init_failed"] if a is not None and a.iterator else []


def collection_iter(t):
    """The iteration slot of a collection: the enumerable of its element type."""
    a = t.element_array
    return f"{a.stem}Enumerable_iter" if a is not None and a.iterator else "nullptr"


def module_types(api):
    """`_generic`'s registration list, in the order of the types list."""
    by_name = {}
    for a in api.arrays:
        if a.wrapper:
            by_name[a.wrapper_name] = (kinds.array_type_object(a), "kArrayInterfaces", len(ARRAY_INTERFACES))
        if a.iterator:
            by_name[a.iterator_name] = (iterator_type_object(a), "kIteratorInterfaces", len(ITERATOR_INTERFACES))
    entries = "".join(f"    {{&{by_name[n][0]}, nullptr, false, {by_name[n][1]}, {by_name[n][2]}, nullptr}},\n"
                      for n in api.generic_types)
    sets = (f"PyTypeObject* const kArrayInterfaces[] = {{{', '.join('&' + t for t in ARRAY_INTERFACES)}}};\n"
            f"PyTypeObject* const kIteratorInterfaces[] = {{{', '.join('&' + t for t in ITERATOR_INTERFACES)}}};\n"
            "PyTypeObject* const kNoInteropTypes[] = {nullptr};\n")
    return f"""namespace {{
{sets}const shapes::TypeEntry kGenericTypes[] = {{
{entries}    {{nullptr, nullptr, false, nullptr, 0, nullptr}},
}};
const shapes::EnumEntry kNoEnums[] = {{{{nullptr, nullptr}}}};
const shapes::SubmoduleEntry kNoSubmodules[] = {{{{nullptr, nullptr, nullptr, nullptr}}}};
}}  // namespace

const shapes::ModuleSpec kGenericModuleSpec{{"varnox.tabrix._bindrel._generic", kNoInteropTypes, kGenericTypes, kNoEnums, kNoSubmodules}};
"""


def arrays_source(api):
    out = [HEADER, "// The generic instances of the catalogue: per element type its array,",
           "// enumerable and enumerator tables and statuses, array wrapper and iterator",
           "// types, argument converter and element readers; `_generic`'s type list.",
           '#include "generated_module.h"', '#include "array_protocol.h"', '#include "iteration.h"', "", "extern const shapes::ModuleSpec kGenericModuleSpec;", ""]
    readers = []
    for a in api.arrays:
        out.append(array_source(a))
        if a.converter:
            s = a.stem
            readers.append(f"    {{{a.reader_index}, reinterpret_cast<const void*>(&{s}_list_element_reader), "
                           f"reinterpret_cast<const void*>(&{s}_sequence_element_reader)}},")
    wrappers = [f"&{kinds.array_type_object(a)}" for a in api.arrays if a.wrapper]
    out.append(module_types(api))
    out.append(f"""namespace {{
PyTypeObject* const kArrayWrapperTypes[] = {{{', '.join(wrappers + ['nullptr'])}}};
}}  // namespace

int generic_array_types_ready(PyObject* module) {{ return shapes::ready_types(module, kArrayWrapperTypes); }}

extern "C" const GeneratedElementReaders g_generated_element_readers[] = {{
{chr(10).join(readers)}
    {{-1, nullptr, nullptr}},
}};
extern "C" const int g_generated_element_reader_count = {len(readers)};
""")
    return "\n".join(out)


def declarations(api):
    """The header lines of the generic instances (generated_module.h)."""
    lines = ["// Generic arrays and iterators."]
    for a in api.arrays:
        s = a.stem
        lines += [f"TypeDelegateTable& {s}Array_delegates();", f"const TypeInitStatus& {s}Array_init_status();",
                  f"int {s}Array_check_init();", f"bool {s}Array_init_failed(std::string& text);"]
        if a.wrapper:
            lines.append(f"extern PyTypeObject {kinds.array_type_object(a)};")
        if a.converter:
            lines.append(f"int {s}Array_convert_arg(PyObject* value, void* out);")
            lines.append(f'extern "C" int32_t {s}_list_element_reader(PyObject* list, int32_t index, void* out);')
            lines.append(f'extern "C" int32_t {s}_sequence_element_reader(PyObject* sequence, int32_t index, '
                         f'PyObject** out_item, void* out);')
        if a.iterator:
            lines += [f"TypeDelegateTable& {s}Enumerable_delegates();", f"bool {s}Enumerable_init_failed(std::string& text);",
                      f"PyObject* {s}Enumerable_iter(PyObject* self);", f"TypeDelegateTable& {s}Enumerator_delegates();",
                      f"int {s}Enumerator_check_init();", f"extern PyTypeObject {iterator_type_object(a)};"]
    lines += ["// Readies the array wrapper types; adds them to `module` unless it is null.",
              "int generic_array_types_ready(PyObject* module);",
              "// g_generated_element_readers (static_callbacks.h) lists the element readers.", ""]
    return lines
