"""Which property each constructor argument is kept as: by its name, else,
for a described type, by being the one argument and the one property of
its kind. The cases where the kind alone cannot tell keep nothing, since a
wrong pair would read back as faithfully as a right one."""
import pytest

import pairing

HEADER = "namespace Varnox.Tabrix module varnox.tabrix\nenum K 00000001\n  A 0\n  B 1\nclass Peer 00000002\n"


def kept(parse, body, name="C"):
    api = parse({"x.api": HEADER + body})
    return [[p.net_name if p else None for p in k.props] for k in pairing.ctor_keeps(api.type(name))]


def case(name, body, expected):
    return pytest.param(body, expected, id=name)


@pytest.mark.parametrize("body, expected", [
    # named otherwise, alone of its kind on both sides
    case("an enumeration", "class C 00000003\n  ctor (type: K, tint: double)\n  prop ColorType: K get set\n"
         "  prop Tint: double get set\n", [["ColorType", "Tint"]]),
    case("a class", "class C 00000003\n  ctor (owner: Peer)\n  prop Parent: Peer get\n", [["Parent"]]),
    case("inherited and read-only", "class B 00000004\n  prop LoadFormat: K get\n"
         "class C 00000003 base=B\n  ctor ()\n  ctor (type: K)\n", [["LoadFormat"]]),
    # a property claimed by name is not taken again; another one of the kind is
    case("the other of the kind", "class C 00000003\n  ctor (first: K, second: K)\n  prop First: K get set\n"
         "  prop Other: K get set\n", [["First", "Other"]]),
    case("claimed by name", "class C 00000003\n  ctor (first: K, second: K)\n  prop First: K get set\n",
         [["First", None]]),
    # the kind cannot tell
    case("a scalar", "class C 00000003\n  ctor (year: int32)\n  prop Count: int32 get set\n", []),
    case("two properties of the kind", "class C 00000003\n  ctor (type: K)\n  prop Fill: K get set\n"
         "  prop Line: K get set\n", []),
    case("two arguments of the kind", "class C 00000003\n  ctor (a: K, b: K)\n  prop Fill: K get set\n", []),
    case("a static property", "class C 00000003\n  ctor (type: K)\n  static prop Default: K get set\n", []),
])
def test_constructor_arguments_kept_as(parse, body, expected):
    assert kept(parse, body) == expected


def test_every_pair_of_differing_names_in_the_description(api):
    """Each pair here was read and judged right: a change to the list is a
    change to what constructors keep, to be judged again."""
    pairs = {(t.name, p.name, q.net_name) for t in api.types if not t.is_enum
             for k in pairing.ctor_keeps(t) for p, q in zip(k.ctor.params, k.props)
             if q is not None and q.py_name != p.name}
    assert pairs == {
        ("Workbook", "file_format_type", "FileFormat"),
        ("LoadFilter", "opts", "LoadDataFilterOptions"),
        ("XmlLoadOptions", "type", "LoadFormat"),
        ("OdsLoadOptions", "type", "LoadFormat"),
        ("StreamProviderOptions", "loading_type", "ResourceLoadingType"),
        ("DateTimeGroupItem", "type", "DateTimeGroupingType"),
        ("ThemeColor", "type", "ColorType"),
        ("FolderFontSource", "scan_subfolders", "ScanSubFolders"),
    }
