"""The reference host's side, in C#: one bridge class per described type, with
the exact native signature of each member as an [UnmanagedCallersOnly]
method, over the reference object model of refhost/library; the catalogue of
described types; the generic array classes. The generated members only
decode their arguments and pick the library call: the behaviour lives in
refhost/library."""
import lists
import naming
import native
import pairing
from apidesc import Kind, Param, collect, emitting, placed

HEADER = "// Generated from the API description by tools/bindgen: do not edit.\n"
USINGS = "using System;\nusing System.Runtime.InteropServices;\nusing Varnox.Refhost;\n"
INDENT = "    "

STORED_KIND = {
    "bool": "Bool", "int16": "Int16", "int32": "Int32", "int64": "Int64", "uint8": "UInt8",
    "double": "Double", "float32": "Float", "char": "Char", "str": "Str", "object": "Object",
    "bytes": "Bytes", "DateTime": "DateTime", "TimeSpan": "TimeSpan", "Decimal": "Decimal",
    "Guid": "Guid", "Color": "Color", "Size": "Size", "Stream": "Stream", "ArrayList": "ArrayList",
    "IEnumerator": "Enumerator", "IList": "List",
}
TYPE_SHAPE = {"class": "Class", "interface": "Interface", "struct": "ValueType", "enum": "Enumeration",
              "flags": "Flags"}

# The neutral C types of native.py as C# writes them.
CS_TYPES = {
    "void": "void", "int32_t": "int", "uint64_t": "ulong", "uint8_t": "byte", "uint16_t": "ushort",
    "int16_t": "short", "int64_t": "long", "double": "double", "float": "float",
    "StringView": "StringView", "InteropArg": "InteropArg", "ByteArrayView": "ByteArrayView",
    "ReturnedRef": "ReturnedRef", "ReturnedValue": "ReturnedValue",
}


def cs_type(ctype, result=False):
    """The C# type of a neutral C type. `void*` is a Python object (nint) in
    the return register and a record's address as an argument; `void**` is the
    out slot of a Python object."""
    t = ctype.replace("const ", "").replace(" ", "")
    if t == "void*":
        return "nint" if result else "void*"
    if t == "void**":
        return "nint*"
    base = t.rstrip("*")
    return CS_TYPES[base] + "*" * (len(t) - len(base))


def stored_kind(kind):
    if kind.category == "scalar":
        return "StoredKind." + STORED_KIND[kind.name]
    if kind.category == "array":
        return "StoredKind.Array"
    return "StoredKind." + {"class": "Class", "interface": "Interface", "struct": "Struct",
                            "enum": "Enum", "flags": "Enum"}[kind.type.kind]


def type_info_name(t):
    return naming.c_ident(t.full_name)


def array_info_name(a):
    return "Array_" + a.hash


def info_ref(kind):
    """The catalogue's TypeInfo of a kind's declared type, or null."""
    if kind.category == "type":
        return "Catalog." + type_info_name(kind.type)
    if kind.category == "array":
        return "Catalog." + array_info_name(kind.array)
    return "null"


def decode(p, name, destination=False):
    """The Args call that decodes parameter `p` held in variable `name`;
    `destination`: the array parameter CopyTo writes into."""
    k = p.kind
    q = f'"{p.name}"'
    if k.category == "array":
        reader = "Destination" if destination else "Array"
        return f"{reader}({q}, {name}, Catalog.{array_info_name(k.array)})"
    if k.category == "type":
        tk = k.type.kind
        if tk in ("enum", "flags"):
            return f"Enumeration({q}, {name})"
        if tk == "class":
            return f"Handle({q}, {name})"
        return f"Reference({q}, {name}, {stored_kind(k)})"
    n = k.name
    if n == "bool":
        return f"Boolean({q}, {name})"
    if n in ("int16", "int32", "int64", "uint8"):
        return f"Integer({q}, {name}, {stored_kind(k)})"
    if n in ("double", "float32"):
        return f"Real({q}, {name}, {stored_kind(k)})"
    simple = {"char": "Character", "str": "String", "object": "Variant", "bytes": "Bytes",
              "DateTime": "DateTime", "TimeSpan": "TimeSpan"}
    if n in simple:
        return f"{simple[n]}({q}, {name})"
    if n in ("Decimal", "Guid", "Color", "Size"):
        return f"Record({q}, {name}, {native.SCALAR_ARGS[n][1]}, {stored_kind(k)})"
    return f"Reference({q}, {name}, {stored_kind(k)})"


def cast(ctype, expr, natural):
    """`expr` (of C# type `natural`) converted to the member's C# type."""
    cs = cs_type(ctype, result=True)
    return expr if cs == natural else f"({cs}){expr}"


def result_code(kind, prop=None):
    """The statement that ends a member with its result."""
    form = native.result_form(kind)

    def call(fn, *more):
        args = ([f'"{prop}"'] if prop else []) + list(more)
        return f"inv.{'Get' if prop else 'Result'}{fn}({', '.join(args)})"

    if kind.category == "void":
        return None
    if form[0] == "out":
        if form[1] == "ReturnedRef*":
            return call("Returned", "ret", info_ref(kind)) + ";"
        if form[1] == "ReturnedValue*":
            return call("ReturnedValue", "ret", info_ref(kind)) + ";"
        return call("Record", "ret", str(form[2])) + ";"
    rtype = form[1]
    if kind.category == "array":
        return f"return {call('Handle', info_ref(kind))};"
    if kind.category == "type":
        if kind.type.kind in ("enum", "flags"):
            return f"return {cast(rtype, call('Enum', info_ref(kind)), 'int')};"
        return f"return {call('Handle', info_ref(kind))};"
    n = kind.name
    if n == "bool":
        return f"return {call('Bool')};"
    if n in ("int16", "int32", "int64", "uint8"):
        return f"return {cast(rtype, call('Integer'), 'long')};"
    if n in ("double", "float32"):
        return f"return {cast(rtype, call('Double'), 'double')};"
    simple = {"char": "Char", "str": "Str", "bytes": "Bytes", "object": "Object"}
    if n in simple:
        return f"return {call(simple[n])};"
    raise ValueError(f"no result code for {kind}")


def out_default(p, slot):
    """Fills the slot of an out or ref parameter: the value a scripted result
    names for it, else the incoming value for ref parameters passed by value,
    else the kind's default. Records keep what was handed in unless scripted;
    returned references are not scripted."""
    form = native.out_slot_form(p.kind)
    name = f'"{p.name}"'
    guard = f"if ({slot} != null) *{slot} = "
    if form == "void**":
        return guard + (f"inv.OutStr({name});" if p.kind.name == "str" else "Callbacks.None();")
    if form == "void*":  # a record: the scripted value, else as handed in
        return f"inv.OutRecord({name}, {slot}, {native.SCALAR_RESULTS[p.kind.name][2]});"
    if form in ("ReturnedRef*", "ReturnedValue*"):
        return guard + "default;"
    incoming = p.mode == "ref" and native.arg_form(p.kind)[0] == form[:-1]
    if form == "uint64_t*":
        current = f"a_{p.name}" if incoming else "0"
        return guard + f"inv.OutHandle({name}, {info_ref(p.kind)}, {current});"
    if incoming:
        fallback = f"a_{p.name}"
    elif p.kind.type_kind in ("enum", "flags"):
        fallback = f"{info_ref(p.kind)}.FirstMember"
    else:
        fallback = "0"
    ctype = form[:-1]
    if ctype in ("double", "float"):
        return guard + cast(ctype, f"inv.OutDouble({name}, {fallback})", "double") + ";"
    if ctype == "uint16_t":
        return guard + f"inv.OutChar({name}, {fallback});"
    return guard + cast(ctype, f"inv.OutInteger({name}, {fallback})", "long") + ";"


def method(signature, body, failure):
    """An [UnmanagedCallersOnly] member: `body` statements in a try whose
    catch runs the `failure` statements."""
    lines = ["[UnmanagedCallersOnly]", f"public static {signature}", "{"]
    prelude = [line for line in body if line.startswith("using ")]
    lines += [INDENT + line for line in prelude]
    lines += [INDENT + "try", INDENT + "{"]
    lines += [INDENT * 2 + line for line in body if line not in prelude]
    lines += [INDENT + "}", INDENT + f"catch (Exception e) {{ {' '.join(failure)} }}", "}"]
    return "\n".join(INDENT + line for line in lines)


def failure_return(cs_ret, value="0"):
    return [] if cs_ret == "void" else [f"return {value};"]


def member_function(member, params, result, instance, body_kind, prop=None, net_name=None, keeps=None,
                    kept_as=None):
    """`prop`: the property (bag key) a getter or setter reads or writes, or
    a reader method answers from; `keeps`: the bag key a writer method keeps
    its argument under; `kept_as`: the field naming the properties a
    constructor keeps its arguments as."""
    rtype, arg_types = native.signature(params, result, instance)
    names = ["h"] if instance else []
    for p in params:
        names.append("a_" + p.name)
        if p.mode != "in":
            names.append("a_" + p.name + "_slot")
    if native.result_form(result)[0] == "out":
        names.append("ret")
    cs_ret = cs_type(rtype, result=True)
    decl = ", ".join(f"{cs_type(ty)} {nm}" for ty, nm in zip(arg_types, names))
    body = [f'using var inv = new Invocation(T, "{member}");']
    if instance:
        body.append("inv.Args.Instance(h);")
    for p in params:
        body.append(f"inv.Args.{decode(p, 'a_' + p.name, destination=net_name == 'CopyTo')};")
    body.append("inv.Begin(h);" if instance else "inv.Begin();")
    for p in params:
        if p.mode != "in":
            code = out_default(p, "a_" + p.name + "_slot")
            if code:
                body.append(code)
    if body_kind == "ctor":
        body.append(f"return inv.Construct(T{', ' + kept_as if kept_as else ''});")
    elif body_kind == "set":
        body.append(f'inv.Set("{prop}");')
    else:
        if keeps:
            body.append(f'inv.Set("{keeps}");')
        code = result_code(result, prop)
        if code:
            body.append(code)
    return method(f"{cs_ret} {member}({decl})", body, ["inv.Fail(e);"] + failure_return(cs_ret))


def forwarding(owner, member, signature, call, failure_value):
    """A member that forwards to a library function delivering its own
    exceptions; the catch only guards against one escaping it."""
    return method(signature, [f"return {call};"], [f'Bridge.Escaped({owner}, "{member}", e);',
                                                   f"return {failure_value};"])


def type_plumbing(owner, library, kind):
    """{member: text} of the btp_ members of a class (with btp_ReInterpretObj,
    objects by handle), interface (no btp_ReInterpretObj) or value type
    (interfaces and value types pass a record), forwarded to `library`'s
    members for `owner`'s TypeInfo."""
    def forward(member, params, call, failure="0"):
        args = ", ".join([owner] + [p.split()[-1] for p in params.split(", ")])
        return forwarding(owner, member, f"int {member}({params})", f"{library}.{call}({args})", failure)

    out = {"btp_TypeOf": forward("btp_TypeOf", "ulong* ret", "TypeOf"),
           "btp_CastTo": forward("btp_CastTo", "InteropArg* obj, ulong* ret", "CastTo", "-1")}
    if kind != "interface":
        out["btp_ReInterpretObj"] = forward("btp_ReInterpretObj", "ulong obj, ulong* ret", "ReInterpretObj")
    by = "ulong" if kind == "class" else "InteropArg*"
    out["btp_CastAs"] = forward("btp_CastAs", f"{by} obj, ulong* ret", "CastAs", "-1")
    out["btp_IsAssignable"] = forward("btp_IsAssignable", f"{by} obj", "IsAssignable")
    return out


def plumbing_functions(t):
    if not t.is_enum:
        return list(type_plumbing("T", "TypePlumbing", t.kind).values())

    def fw(member, signature, call, failure="0"):
        return forwarding("T", member, f"int {member}({signature})", f"TypePlumbing.{call}", failure)

    v = cs_type(native.enum_value_type(t))  # the C# type the values cross as
    return [
        fw("btp_TypeOf", "ulong* ret", "TypeOf(T, ret)"),
        fw("btp_CastTo", f"InteropArg* obj, {v}* ret", "EnumCastTo(T, obj, ret)", "-1"),
        fw("btp_ReInterpretObj", f"ulong obj, {v}* ret", "EnumReInterpretObj(T, obj, ret)"),
        fw("btp_AsUniEnum", f"{v} value, ulong* ret", "AsUniEnum(T, value, ret)"),
        fw("btp_CastAs", f"ulong obj, {v}* ret", "EnumCastAs(T, obj, ret)", "-1"),
        fw("btp_IsAssignable", "ulong obj", "IsAssignable(T, obj)"),
        fw("btp_GetType", f"{v} value, ulong* ret", "GetType(T, value, ret)"),
    ]


def indexer_function(element):
    """btp_SqGetItem: a new handle of a class element, or the Python object
    of an `object` element."""
    objects = element.category == "scalar"
    body = ['using var inv = new Invocation(T, "btp_SqGetItem");', "inv.Args.Instance(h);",
            'inv.Args.Integer("index", index, StoredKind.Int32);', "inv.Begin(h);",
            f"return inv.{'GetItemObject' if objects else 'GetItem'}(index, ret);"]
    signature = f"int btp_SqGetItem(ulong h, int index, {'nint' if objects else 'ulong'}* ret)"
    return method(signature, body, ["inv.Fail(e);", "return 1;"])


def split_class(full_name):
    namespace, _, name = full_name.rpartition(".")
    return namespace, name


def kept_field(ctor):
    return "Kept_" + ctor.bridge


def kept_fields(t):
    """The static fields naming, by argument, the properties a constructor
    keeps its arguments as (null: not kept)."""
    out = []
    for keeps in pairing.ctor_keeps(t):
        names = ", ".join(f'"{p.net_name}"' if p else "null" for p in keeps.props)
        out.append(f"{INDENT}static readonly string[] {kept_field(keeps.ctor)} = {{ {names} }};\n")
    return "".join(out)


@placed(lambda t: t.where, "a type")
def bridge_source(t):
    naming.slots(t)  # names the overloads' bridge members
    functions = []
    fields = ""
    if not t.is_enum:
        kept_by = {id(k.ctor) for k in pairing.ctor_keeps(t)}
        fields = kept_fields(t)
        setters, getters = {}, {}
        for pair in pairing.method_pairs(t):
            setters[id(pair.setter)] = pair.key
            if pair.getter is not None:
                getters[id(pair.getter)] = pair.key
        for o in t.ctors:
            with emitting(o.where, "a member"):
                functions.append(member_function(o.bridge, o.params, Kind("type", t.name, type=t), False, "ctor",
                                                 kept_as=kept_field(o) if id(o) in kept_by else None))
        for m in t.methods:
            for o in m.overloads:
                if o.inherited:  # bridged by the base type's class
                    continue
                with emitting(o.where, "a member"):
                    functions.append(member_function(o.bridge, o.params, o.result, not o.static, "call",
                                                     prop=getters.get(id(o)), net_name=m.net_name,
                                                     keeps=setters.get(id(o))))
        for p in t.props:
            prefix = "sa_" if p.static else "_"
            with emitting(p.where, "a property"):
                functions.append(member_function(f"get{prefix}{p.net_name}", [], p.kind, not p.static, "get",
                                                 prop=p.net_name))
                if p.writable:
                    functions.append(member_function(f"set{prefix}{p.net_name}", [Param("value", p.kind)],
                                                     Kind("void", "void"), not p.static, "set", prop=p.net_name))
        if t.indexer is not None:
            functions.append(indexer_function(t.indexer))
    functions.extend(plumbing_functions(t))
    namespace, name = split_class(naming.bridge_class(t))
    return (HEADER + f"// The bridge class of {t.full_name}.\n" + USINGS + "\n"
            f"namespace {namespace};\n\n"
            f"public static unsafe class {name}\n{{\n"
            f"{INDENT}static TypeInfo T => Catalog.{type_info_name(t)};\n" + fields + "\n" +
            "\n\n".join(functions) + "\n}\n")


# The .NET class a class on an interop base type derives from: the interop
# tables of that base act on objects of it.
INTEROP_NET_BASES = {"_ColBaseWrapper": "System.Collections.CollectionBase"}


@placed(lambda t: t.where, "a type")
def type_info(t):
    base = f'"{t.base.full_name}"' if t.base else f'"{INTEROP_NET_BASES[t.interop_base]}"' if t.interop_base else "null"
    first = t.members[0].value if t.is_enum and t.members else 0  # a new boxed value: the first member
    abstract = "true" if t.abstract or t.kind == "interface" else "false"
    flags = ", ".join("true" if v else "false" for v in (t.disposable, t.iterable))
    return (f'{INDENT}public static readonly TypeInfo {type_info_name(t)} = new("{t.full_name}", '
            f'"{naming.bridge_class(t)}", TypeShape.{TYPE_SHAPE[t.kind]}, {base}, {abstract}, {flags}, {first});')


@placed(lambda a: a.where, "an array")
def array_info(a):
    element_type = native.net_type_name(a.element)
    elem_full = f'"{element_type}"' if a.element.category in ("type", "array") else "null"
    reader = a.reader_index if a.reader_index is not None else -1
    return (f'{INDENT}public static readonly TypeInfo {array_info_name(a)} = TypeInfo.ArrayOf("{element_type}[]", '
            f'"{naming.array_class(a)}", {stored_kind(a.element)}, {elem_full}, {reader});')


def catalog_source(api):
    lines = [HEADER + "// The TypeInfo of every described type and array type. They are registered",
             "// by a module initializer: when the assembly is loaded, before any bridge",
             "// member runs (type relations must hold for objects no bridge member made).",
             "namespace Varnox.Refhost;", "", "public static partial class Catalog", "{"]
    lines += [type_info(t) for t in api.types]
    lines += [array_info(a) for a in api.arrays]
    lines += ["", INDENT + "[System.Runtime.CompilerServices.ModuleInitializer]",
              INDENT + "internal static void RegisterDescribed()", INDENT + "{"]
    lines += [f"{INDENT * 2}Register({type_info_name(t)});" for t in api.types]
    lines += [f"{INDENT * 2}Register({array_info_name(a)});" for a in api.arrays]
    lines += [INDENT + "}", "}", ""]
    return "\n".join(lines)


# The element forms of the generic array classes: the C# type of an element
# into .NET, the expression that reads it (ArrayElement), and the type
# SqGetItemNoCheck returns it as (None: a record written through a third
# argument). SqGetItem always writes through a pointer.
SCALAR_FORMS = {
    "str": ("StringView*", "ArrayElement.Of(item)", "nint"),
    "int32": ("int", "ArrayElement.Of(item)", "int"),
    "bool": ("byte", "ArrayElement.Of(item)", "byte"),
    "double": ("double", "ArrayElement.Of(item)", "double"),
    "float32": ("float", "ArrayElement.Of(item)", "float"),
    "DateTime": ("ulong", "ArrayElement.OfDateTime(item)", None),
    "Color": ("void*", "ArrayElement.Of(item)", None),
    "object": ("InteropArg*", "ArrayElement.Of(A, item)", "nint"),
}
HANDLE_FORM = ("ulong", "ArrayElement.Of(item)", "ulong")


def element_form(a):
    e = a.element
    if e.category == "scalar":
        return SCALAR_FORMS[e.name]
    if e.category == "array" or e.type.kind == "struct":
        return ("InteropArg*", "ArrayElement.Of(A, item)", "ulong")
    if e.type.kind == "interface":
        return ("InteropArg*", "ArrayElement.Of(A, item)", None)
    if e.type.kind in ("enum", "flags"):
        return ("int", "ArrayElement.Of(item)", "int")
    return HANDLE_FORM


@placed(lambda a: a.where, "an array")
def array_functions(a):
    item, element, plain = element_form(a)

    def fw(member, signature, ret, call, failure):
        return forwarding("A", member, f"{ret} {member}({signature})", f"ArrayMembers.{call}", failure)

    if plain is None:
        no_check = fw("SqGetItemNoCheck", "ulong h, int index, void* item", "int",
                      "SqGetItemNoCheck(A, h, index, item)", "0")
    else:
        no_check = fw("SqGetItemNoCheck", "ulong h, int index", plain,
                      f"SqGetItemNoCheck<{plain}>(A, h, index)", "0")
    # An exception reading the element (a Python error met building an inner
    # array) is reported by the forwarding member.
    return {
        "SqLength": fw("SqLength", "ulong h", "int", "SqLength(A, h)", "-1"),
        "SqContains": fw("SqContains", f"ulong h, {item} item", "int", f"SqContains(A, h, {element})", "0"),
        "SqGetItem": fw("SqGetItem", "ulong h, int index, void* item", "int", "SqGetItem(A, h, index, item)", "1"),
        "SqGetItemNoCheck": no_check,
        "SqSetItem": fw("SqSetItem", f"ulong h, int index, {item} item", "int",
                        f"SqSetItem(A, h, index, {element})", "1"),
        "SqSetItemNoChek": fw("SqSetItemNoChek", f"ulong h, int index, {item} item", "int",
                              f"SqSetItemNoChek(A, h, index, {element})", "0"),
        "MpSetItems": fw("MpSetItems", "ulong h, InteropArg* source, int start, int count, int step", "int",
                         "MpSetItems(A, h, source, start, count, step)", "0"),
        "Reverse": fw("Reverse", "ulong h", "int", "Reverse(A, h)", "0"),
        "Sort": fw("Sort", "ulong h, int reverse", "int", "Sort(A, h, reverse)", "0"),
        "IndexBy": fw("IndexBy", f"ulong h, int has_start, int start, int has_stop, int stop, {item} item", "int",
                      f"IndexBy(A, h, has_start, start, has_stop, stop, {element})", "-1"),
        "CountOf": fw("CountOf", f"ulong h, {item} item", "int", f"CountOf(A, h, {element})", "0"),
        **type_plumbing("A", "ArrayMembers", "class"),
    }


def arrays_source(api):
    out = [HEADER + "// The generic array classes of the described array types; one without an",
           "// array wrapper is only an assignability table (btp_IsAssignable).", USINGS,
           f"namespace {naming.GENERIC_NAMESPACE};", ""]
    for a in api.arrays:
        functions = array_functions(a)
        _, name = split_class(naming.array_class(a))
        out += [f"public static unsafe class {name}", "{", f"{INDENT}static TypeInfo A => Catalog.{array_info_name(a)};",
                "", "\n\n".join(functions[m] for m in naming.array_members(a)), "}", ""]
    return "\n".join(out)


def siapi_plumbing_functions(owner, cls, target, reinterpret):
    """The btp_ members of a SiApi class over its target type, forwarded to
    SiApiPlumbing under the class's name; `owner` names the class an escaped
    exception is reported on. Classes have btp_ReInterpretObj, interfaces not."""
    plumbing = f"{cls}, {target}"
    out = [forwarding(owner, "btp_TypeOf", "int btp_TypeOf(ulong* ret)", f"SiApiPlumbing.TypeOf({plumbing}, ret)", "0"),
           forwarding(owner, "btp_CastTo", "int btp_CastTo(InteropArg* obj, ulong* ret)",
                      f"SiApiPlumbing.CastTo({plumbing}, obj, ret)", "-1"),
           forwarding(owner, "btp_CastAs", "int btp_CastAs(InteropArg* obj, ulong* ret)",
                      f"SiApiPlumbing.CastAs({plumbing}, obj, ret)", "-1"),
           forwarding(owner, "btp_IsAssignable", "int btp_IsAssignable(InteropArg* obj)",
                      f"SiApiPlumbing.IsAssignable({plumbing}, obj)", "0")]
    if reinterpret:
        out.append(forwarding(owner, "btp_ReInterpretObj", "int btp_ReInterpretObj(ulong h, ulong* ret)",
                              f"SiApiPlumbing.ReInterpretObj({plumbing}, h, ret)", "0"))
    return out


def iterators_source(api):
    """SiApiEnumerable_<hash> and SiApiEnumerator_<hash> of every element type
    with an iterator type, over the arrays of that element type."""
    out = [HEADER + "// The generic enumeration classes of the element types with an iterator type.", USINGS,
           "using Varnox.Bindrel.Interop;", "", f"namespace {naming.GENERIC_NAMESPACE};", ""]
    for a in api.arrays:
        if not a.iterator:
            continue
        info = f"Catalog.{array_info_name(a)}"
        enumerable = f"{naming.GENERIC_NAMESPACE}.SiApiEnumerable_{a.hash}"
        enumerator = f"{naming.GENERIC_NAMESPACE}.SiApiEnumerator_{a.hash}"
        out += [f"public static unsafe class SiApiEnumerable_{a.hash}", "{",
                forwarding("A", "GetEnumerator", "int GetEnumerator(ulong h, ReturnedRef* ret)",
                           f'ElementEnumeration.GetEnumerator(A, "{enumerable}", h, ret)', "-1"),
                f"{INDENT}static TypeInfo A => {info};", "}", "",
                f"public static unsafe class SiApiEnumerator_{a.hash}", "{",
                forwarding("A", "MoveNext", "int MoveNext(ulong h, void* item)",
                           f'ElementEnumeration.MoveNext(A, "{enumerator}", h, item)', "3"),
                *siapi_plumbing_functions("A", f'"{enumerator}"', f'"{enumerator}"', False),
                f"{INDENT}static TypeInfo A => {info};", "}", ""]
    return "\n".join(out)


# The interop SiApi classes of Varnox.Bindrel.Interop (refhost/assembly/Interop)
# whose type plumbing is generated beside their hand-written members, each
# with its own Class and Target: True for a class (btp_ReInterpretObj).
INTEROP_SIAPI_CLASSES = {
    "SiApiDisposable": False, "SiApiEnumerator": False, "SiApiEnumerable": False, "SiApiCntCollection": False,
    "SiApiCntList": False, "SiApiReadOnlyCollectionBase": True, "SiApiCollectionBase": True, "SiApiArray": True,
    "SiApiArrayList": True, "SiApiStream": True,
}


def interop_plumbing_source():
    out = [HEADER + "// The type plumbing of the interop SiApi classes.", USINGS,
           "namespace Varnox.Bindrel.Interop;", ""]
    for name, reinterpret in INTEROP_SIAPI_CLASSES.items():
        out += [f"public static unsafe partial class {name}", "{",
                "\n\n".join(siapi_plumbing_functions("Class", "Class", "Target", reinterpret)), "}", ""]
    return "\n".join(out)


def outputs(api):
    """{file name: content} of the reference host's generated sources."""
    files = {"Catalog.g.cs": catalog_source(api), "Arrays.g.cs": arrays_source(api),
             "Iterators.g.cs": iterators_source(api),
             "SiApiPlumbing.g.cs": interop_plumbing_source(), "Lists.g.cs": lists.refhost_source(HEADER)(api)}
    sources = collect(api.types, bridge_source, lambda t: t.where, "a type")
    for t, text in zip(api.types, sources):
        files[f"Bridge_{naming.c_ident(t.full_name)}.g.cs"] = text
    return files
