"""Bridge naming and slot order: how the generated bridge class of a type and
its members are named, and in which order they are bound."""

ASSEMBLY = "BdrInterop.Varnox.Tabrix"
GENERIC_NAMESPACE = "Varnox.Bindrel.Generic"

CLASS_PLUMBING = ("btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable")
INTERFACE_PLUMBING = ("btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable")
ENUM_PLUMBING = ("btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_AsUniEnum", "btp_CastAs",
                 "btp_IsAssignable", "btp_GetType")
# The members of a generic SiApiArray_<hash> class, in slot order.
ARRAY_MEMBERS = ("SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck", "SqSetItem",
                 "SqSetItemNoChek", "MpSetItems", "Reverse", "Sort", "IndexBy", "CountOf",
                 "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable")
# The members of an assignability table: the SiApiArray_<hash> class of an
# element type that has an argument converter but no array wrapper type.
ASSIGNABILITY_MEMBERS = ("btp_IsAssignable",)


def bridge_class(t):
    """BdrNs_Varnox.BdrNs_Tabrix[.BdrNs_<Sub>...].BdrCs_<first 8 of name>_<hash>."""
    parts = ["BdrNs_" + p for p in t.namespace.split(".")]
    parts.append(f"BdrCs_{t.name[:8]}_{t.hash}")
    return ".".join(parts)


def array_class(a):
    return f"{GENERIC_NAMESPACE}.SiApiArray_{a.hash}"


def array_members(a):
    """The bridge members of an array type's SiApiArray_<hash> class, in slot order."""
    return ARRAY_MEMBERS if a.wrapper else ASSIGNABILITY_MEMBERS


def number(n):
    return f"{n:03d}"


def slots(t):
    """The bridge members of a type in slot order. Also records each
    overload's member name in `Overload.bridge`."""
    if t.is_enum:
        return list(ENUM_PLUMBING)
    out = []
    for o in t.ctors:
        o.bridge = f"ctor_{number(o.number)}_{t.name}"
        out.append(o.bridge)
    for m in t.methods:
        for o in m.overloads:
            if o.inherited:  # the base type's member, in the base's table
                if o.origin is not None:
                    slots(o.owner)
                    o.bridge = o.origin.bridge
                continue
            o.bridge = f"call_{number(o.number)}_{m.net_name}"
            out.append(o.bridge)
    for p in t.props:
        if not p.static:
            out.append("get_" + p.net_name)
            if p.writable:
                out.append("set_" + p.net_name)
    for p in t.props:
        if p.static:
            out.append("getsa_" + p.net_name)
            if p.writable:
                out.append("setsa_" + p.net_name)
    if t.indexer is not None:
        out.append("btp_SqGetItem")
    out.extend(INTERFACE_PLUMBING if t.kind == "interface" else CLASS_PLUMBING)
    return out


def slot_index(t, member):
    return slots(t).index(member)


def c_ident(text):
    return "".join(ch if ch.isalnum() else "_" for ch in text)
