"""The list shape of the concrete collections: every described class with an
element type (`element=`, or a base class that has one) behaves as a Python
list through the generic tables of its element type.

Module side: per element type its two generic tables
(`Varnox.Bindrel.Generic.SiApiCntList_<hash>`, `SiApiCntCollection_<hash>`)
and its ElementListShape (src/interop/shapes/element_list_shape.h); per
collection class the two probes of its status, the list methods first in its
method table, `length` first in its property table, and its sequence and
mapping records. Reference host side: the two generic classes per element
type, forwarding to the shared collection members over the elements of the
collection object."""
import naming

INDENT = "    "

# The members of the generic classes, in slot order, with their C# signature
# after the collection handle, the forwarded call and the result on an
# exception escaping it. `E` is the element's .NET full name.
LIST_MEMBERS = (
    ("SqGetItem", "int", "int index, ulong* item", "SqGetItem<F>(C, E, h, index, item)", "-1"),
    ("SqGetItemNoCheck", "ulong", "int index", "SqGetItemNoCheck<F>(C, E, h, index)", "0"),
    ("SqSetItem", "int", "int index, ulong item", "SqSetItem<F>(C, E, h, index, item)", "-1"),
    ("SqSetItemNoChek", "int", "int index, ulong item", 'SetItemNoCheck<F>(C, E, "SqSetItemNoChek", h, index, item)',
     "0"),
    ("Insert", "int", "int index, ulong item", "Insert<F>(C, E, h, index, item)", "-1"),
    ("RemoveAt", "int", "int index", "RemoveAt<F>(C, E, h, index)", "-1"),
    ("Pop", "int", "int hasIndex, int index, ulong* item", "Pop<F>(C, E, h, hasIndex, index, item)", "-1"),
    ("SqInplaceConcat", "int", "InteropArg* source", "SqInplaceConcat<F>(C, E, h, source)", "0"),
    ("SqInplaceRepeat", "int", "int count", "SqInplaceRepeat<F>(C, E, h, count)", "0"),
    ("MpSetItems", "int", "InteropArg* source, int start, int count, int step",
     "MpSetItems<F>(C, E, h, source, start, count, step)", "0"),
    ("MpRemoveItems", "int", "int start, int count, int step", "MpRemoveItems<F>(C, E, false, h, start, count, step)",
     "0"),
    ("Reverse", "int", "", "Reverse<F>(C, E, h)", "0"),
    ("Sort", "int", "int reverse", "Sort<F>(C, E, h, reverse)", "0"),
    ("IndexBy", "int", "int hasStart, int start, int hasStop, int stop, ulong item",
     "IndexBy<F>(C, E, h, hasStart, start, hasStop, stop, item)", "-1"),
    ("CountOf", "int", "ulong item", "CountOf<F>(C, E, h, item)", "0"),
)
COLLECTION_MEMBERS = (
    ("SqLength", "int", "", "SqLength<F>(C, E, h)", "-1"),
    ("Add", "int", "ulong item", "Add<F>(C, E, h, item)", "-1"),
    ("Remove", "int", "ulong item", "Remove<F>(C, E, h, item)", "0"),
    ("Clear", "int", "", "Clear<F>(C, E, h)", "0"),
    ("SqInplaceConcat", "int", "InteropArg* source", "SqInplaceConcat<F>(C, E, h, source)", "0"),
    ("SqInplaceRepeat", "int", "int count", "SqInplaceRepeat<F>(C, E, h, count)", "0"),
    ("SqContains", "int", "ulong item", "SqContains<F>(C, E, h, item)", "0"),
    ("CountOf", "int", "ulong item", "CountOf<F>(C, E, h, item)", "0"),
)


def element_of(t):
    """The element type of a concrete collection class (its own or its
    nearest base's), else None."""
    seen = set()
    while t is not None and id(t) not in seen:
        if t.element is not None:
            return t.element
        seen.add(id(t))
        t = t.base
    return None


def elements(api):
    """The element types of all concrete collections, each once, in description order."""
    out = []
    for t in api.types:
        e = element_of(t)
        if e is not None and all(e is not x for x in out):
            out.append(e)
    return out


def list_class(e):
    return f"{naming.GENERIC_NAMESPACE}.SiApiCntList_{e.hash}"


def collection_class(e):
    return f"{naming.GENERIC_NAMESPACE}.SiApiCntCollection_{e.hash}"


def shape_name(e):
    return f"k{e.name}ListShape"


# --- module side --------------------------------------------------------------

def status_probes(t):
    """The probes a collection class's status adds after its own table."""
    if element_of(t) is None:
        return []
    return [f"{t.name}_list_init_failed", f"{t.name}_collection_init_failed"]


def method_entries(t):
    e = element_of(t)
    return [] if e is None else [f"    VARNOX_ELEMENT_LIST_METHODS({shape_name(e)}),"]


def getset_entries(t):
    e = element_of(t)
    return [] if e is None else [f"    VARNOX_ELEMENT_LIST_LENGTH({shape_name(e)}),"]


def slot_records(t):
    """(definitions, sequence record, mapping record) of a collection class;
    (None, None, None) for another class."""
    e = element_of(t)
    if e is None:
        return None, None, None
    n, s = t.name, shape_name(e)
    code = (f"PySequenceMethods k{n}Sequence = shapes::element_sequence<{s}>();\n"
            f"PyMappingMethods k{n}Mapping = shapes::element_mapping<{s}>();")
    return code, f"&k{n}Sequence", f"&k{n}Mapping"


def declarations(api):
    lines = ["// Concrete collections: the generic tables and list shape of each element type."]
    for e in elements(api):
        lines += [f"TypeDelegateTable& SiApiCntList_{e.hash}_delegates();",
                  f"TypeDelegateTable& SiApiCntCollection_{e.hash}_delegates();",
                  f"extern const shapes::ElementListShape {shape_name(e)};"]
    for t in api.types:
        if element_of(t) is not None:
            lines += [f"bool {t.name}_list_init_failed(std::string& text);",
                      f"bool {t.name}_collection_init_failed(std::string& text);"]
    return lines + [""]


def generic_table(stem, generic_class, count, members):
    return f"""namespace {{
bool {stem}_bind_delegate(TypeDelegateTable& table, clr_host::ClrHost& host, const char* member, void** slot) {{
  return shapes::bind_type_delegate(table, host, "{generic_class}", member, slot);
}}
}}  // namespace

TypeDelegateTable& {stem}_delegates() {{
  static TypeDelegateTableOf<shapes::{count}> table;
  static TypeDelegateTable& bound = shapes::load_type_delegates(table, shapes::{members}, {stem}_bind_delegate);
  return bound;
}}
"""


def module_source(header):
    def source(api):
        out = [header + "// The generic list and collection tables of the concrete collections' element",
               "// types, their list shapes and the collections' status probes.",
               '#include "generated_module.h"', ""]
        for e in elements(api):
            out.append(generic_table(f"SiApiCntList_{e.hash}", list_class(e), "kElementListMemberCount",
                                     "kElementListMembers"))
            out.append(generic_table(f"SiApiCntCollection_{e.hash}", collection_class(e),
                                     "kElementCollectionMemberCount", "kElementCollectionMembers"))
            out.append(f"const shapes::ElementListShape {shape_name(e)}{{SiApiCntList_{e.hash}_delegates, "
                       f"SiApiCntCollection_{e.hash}_delegates, {e.name}_convert_arg, {e.name}_wrap_handle}};\n")
        for t in api.types:
            e = element_of(t)
            if e is None:
                continue
            for table, stem in (("list", "SiApiCntList"), ("collection", "SiApiCntCollection")):
                out.append(f"bool {t.name}_{table}_init_failed(std::string& text) {{\n"
                           f"  return shapes::table_failed({stem}_{e.hash}_delegates(), text);\n}}\n")
        return "\n".join(out)
    return source


# --- reference host side --------------------------------------------------------

def cs_class(name, element, members):
    lines = [f"public static unsafe class {name}", "{",
             f'{INDENT}const string C = "{naming.GENERIC_NAMESPACE}.{name}";',
             f'{INDENT}const string E = "{element.full_name}";', ""]
    for member, ret, params, call, failure in members:
        signature = "ulong h" + (", " + params if params else "")
        lines += [f"{INDENT}[UnmanagedCallersOnly]",
                  f"{INDENT}public static {ret} {member}({signature})", f"{INDENT}{{",
                  f"{INDENT * 2}try {{ return M.{call}; }}",
                  f'{INDENT * 2}catch (Exception e) {{ Bridge.Escaped(C, "{member}", e); return {failure}; }}',
                  f"{INDENT}}}", ""]
    lines[-1] = "}"
    return "\n".join(lines)


def refhost_source(header):
    def source(api):
        out = [header + "// The generic list and collection classes of the concrete collections'",
               "// element types, over the elements of the collection object.",
               "using System;", "using System.Runtime.InteropServices;", "using Varnox.Refhost;",
               "using F = Varnox.Bindrel.Interop.ElementItems;", "using M = Varnox.Bindrel.Interop.CollectionMembers;",
               "", f"namespace {naming.GENERIC_NAMESPACE};", ""]
        for e in elements(api):
            out += [cs_class(f"SiApiCntList_{e.hash}", e, LIST_MEMBERS), "",
                    cs_class(f"SiApiCntCollection_{e.hash}", e, COLLECTION_MEMBERS), ""]
        return "\n".join(out)
    return source
