"""The catalogue of the rendering and conversion option modules: rendering
(a package holding pdfsecurity), saving, loading, lowcode, ods, json,
markdown, numbers and utility. Each module's classes and enumerations stand
in ordinal order of their names (classes first, then enumerations), each
with its kind, bridge hash, Python base and collection element, every
enumeration with its members. Most of these types have no bridge name of
their own yet: they are marked provisional and their bridge hash is the
CRC-32 of the .NET full name. The lists are written out independently of
the API description; the tests hold both the description and the imported
modules to them."""
import enum
import importlib
import sys
import zlib

import pytest

ROOT = "varnox.tabrix"
PROVISIONAL = "provisional"
RENDERING = "varnox.tabrix.rendering"
PDFSECURITY = "varnox.tabrix.rendering.pdfsecurity"

# (Python module, .NET namespace,
#  classes: [(kind, name, ElementHash or PROVISIONAL, base, collection element)],
#  enumerations: [(name, ElementHash or PROVISIONAL, [(NAME, value), ...])]).
MODULES = [
    (RENDERING, "Varnox.Tabrix.Rendering", [
        ("class", "CustomRenderSettings", PROVISIONAL, None, None),
        ("class", "DrawObject", PROVISIONAL, None, None),
        ("class", "DrawObjectEventHandler", PROVISIONAL, None, None),
        ("interface", "IPageSavingCallback", PROVISIONAL, None, None),
        ("class", "ImageOrPrintOptions", PROVISIONAL, None, None),
        ("class", "PdfBookmarkEntry", PROVISIONAL, None, None),
        ("class", "RenderingWatermark", PROVISIONAL, None, None),
        ("class", "SheetSet", PROVISIONAL, None, None),
        ("class", "SvgImageOptions", PROVISIONAL, None, None),
    ], [
        # No member of CommentTitleType is known yet.
        ("CommentTitleType", PROVISIONAL, []),
        ("PdfCompliance", PROVISIONAL, [
            ("NONE", 0), ("PDF14", 0), ("PDF15", 3), ("PDF16", 4), ("PDF17", 5), ("PDF_A1B", 1), ("PDF_A1A", 2),
            ("PDF_A2B", 6), ("PDF_A2U", 7), ("PDF_A2A", 8), ("PDF_A3B", 9), ("PDF_A3U", 10), ("PDF_A3A", 11)]),
        ("PdfCompressionCore", PROVISIONAL, [("NONE", 0), ("RLE", 1), ("LZW", 2), ("FLATE", 3)]),
        ("PdfCustomPropertiesExport", PROVISIONAL, [("NONE", 0), ("STANDARD", 1)]),
        ("PdfFontEncoding", PROVISIONAL, [("IDENTITY", 0), ("ANSI_PREFER", 1)]),
        ("PdfOptimizationType", PROVISIONAL, [("STANDARD", 0), ("MINIMUM_SIZE", 1)]),
    ]),
    (PDFSECURITY, "Varnox.Tabrix.Rendering.PdfSecurity", [
        ("class", "PdfSecurityOptions", PROVISIONAL, None, None),
    ], []),
    ("varnox.tabrix.saving", "Varnox.Tabrix.Saving", [
        ("class", "DbfSaveOptions", PROVISIONAL, "SaveOptions", None),
        ("class", "EbookSaveOptions", PROVISIONAL, "HtmlSaveOptions", None),
        ("class", "SqlScriptSaveOptions", PROVISIONAL, "SaveOptions", None),
    ], []),
    ("varnox.tabrix.loading", "Varnox.Tabrix.Loading", [
        ("class", "DbfLoadOptions", PROVISIONAL, "LoadOptions", None),
        ("class", "DifLoadOptions", PROVISIONAL, "LoadOptions", None),
    ], []),
    ("varnox.tabrix.lowcode", "Varnox.Tabrix.LowCode", [
        ("class", "AbstractLowCodeProtectionProvider", PROVISIONAL, None, None),
        ("class", "LowCodeHtmlSaveOptions", PROVISIONAL, None, None),
        ("class", "LowCodePdfSaveOptions", PROVISIONAL, None, None),
        ("class", "SpreadsheetLocker", PROVISIONAL, None, None),
    ], []),
    ("varnox.tabrix.ods", "Varnox.Tabrix.Ods", [
        ("class", "OdsCellField", "519B5A5F", None, None),
        ("class", "OdsCellFieldCollection", PROVISIONAL, None, "OdsCellField"),
        ("class", "OdsPageBackground", PROVISIONAL, None, None),
    ], [
        ("OdsGeneratorType", PROVISIONAL, [("LIBRE_OFFICE", 0), ("OPEN_OFFICE", 1)]),
        ("OpenDocumentFormatVersionType", PROVISIONAL, [("NONE", 0), ("ODF11", 1), ("ODF12", 2), ("ODF13", 3)]),
    ]),
    ("varnox.tabrix.json", "Varnox.Tabrix.Json", [], [
        ("JsonExportHyperlinkType", PROVISIONAL, [("DISPLAY_STRING", 0), ("ADDRESS", 1), ("HTML_STRING", 2)]),
    ]),
    ("varnox.tabrix.markdown", "Varnox.Tabrix.Markdown", [], [
        ("MarkdownTableHeaderType", PROVISIONAL, [("FIRST_ROW", 0), ("COLUMN_HEADER", 1), ("EMPTY", 2)]),
    ]),
    ("varnox.tabrix.numbers", "Varnox.Tabrix.Numbers", [
        ("class", "NumbersLoadOptions", PROVISIONAL, "LoadOptions", None),
    ], []),
    ("varnox.tabrix.utility", "Varnox.Tabrix.Utility", [
        ("class", "ConversionUtility", PROVISIONAL, None, None),
        ("class", "JsonLayoutOptions", PROVISIONAL, None, None),
        ("class", "JsonUtility", PROVISIONAL, None, None),
    ], []),
]
MODULE_IDS = [m[0].split(".", 2)[2] for m in MODULES]


def expected_hash(namespace, name, given):
    """The given ElementHash, or the one derived from the .NET full name."""
    if given != PROVISIONAL:
        return given
    return f"{zlib.crc32(f'{namespace}.{name}'.encode()):08X}"


def bridge_name(namespace, name, given):
    segments = "".join(f"BdrNs_{part}." for part in namespace.split("."))
    return f"{segments}BdrCs_{name[:8]}_{expected_hash(namespace, name, given)}"


def test_the_lists_are_in_ordinal_order():
    for module, _, classes, enums in MODULES:
        for names in ([c[1] for c in classes], [e[0] for e in enums]):
            assert names == sorted(names), module  # sorted() compares by character code
    names = [m.rsplit(".", 1)[1] for m, *_ in MODULES]
    assert len(set(names)) == len(names)


@pytest.mark.parametrize("entry", MODULES, ids=MODULE_IDS)
def test_description(api, entry):
    import naming  # tools/bindgen, on the path since the conftest imported generated_support
    module, namespace, classes, enums = entry
    order = api.orders[module]
    assert (order.types, order.enums) == ([c[1] for c in classes], [e[0] for e in enums])
    assert order.interop == []
    assert order.submodules == (["pdfsecurity"] if module == RENDERING else [])
    described = api.module_types(module)
    assert sorted(t.name for t in described) == sorted([c[1] for c in classes] +
                                                       [e[0] for e in enums])
    for kind, name, hash_, base, element in classes:
        t = next(t for t in described if t.name == name)
        assert (t.kind, t.namespace, t.hash) == (kind, namespace, expected_hash(namespace, name, hash_)), name
        assert t.provisional == (hash_ == PROVISIONAL), name
        assert naming.bridge_class(t) == bridge_name(namespace, name, hash_), name
        assert (t.base.name if t.base else None, t.interop_base) == (base, None), name
        if base:  # the bases are root types
            assert t.base.module == ROOT, name
        assert (t.element.name if t.element else None) == element, name
        assert not (t.abstract or t.disposable or t.iterable or t.interfaces or t.indexer), name
        assert not (t.ctors or t.methods or t.props), name
    for name, hash_, members in enums:
        t = next(t for t in described if t.name == name)
        assert (t.kind, t.namespace, t.hash) == ("enum", namespace, expected_hash(namespace, name, hash_)), name
        assert t.provisional == (hash_ == PROVISIONAL), name
        assert naming.bridge_class(t) == bridge_name(namespace, name, hash_), name
        assert [(m.name, m.value) for m in t.members] == members, name


def test_the_root_creates_the_modules_in_ordinal_order(api):
    submodules = api.orders[ROOT].submodules
    assert submodules == sorted(submodules)
    for module in MODULES:
        name = module[0][len(ROOT) + 1:]
        if "." not in name:
            assert name in submodules, name
    assert "pdfsecurity" not in submodules


@pytest.mark.parametrize("entry", MODULES, ids=MODULE_IDS)
def test_module(tabrix, entry):
    module_name, _, classes, enums = entry
    module = importlib.import_module(module_name)
    parent = sys.modules[module_name.rsplit(".", 1)[0]]
    assert sys.modules[module_name] is module is getattr(parent, module_name.rsplit(".", 1)[1])
    # Enumerations are built and added before the classes are registered.
    added = [name for name, value in vars(module).items() if isinstance(value, type)]
    assert added == [e[0] for e in enums] + [c[1] for c in classes]
    for _, name, _, base, _ in classes:
        cls = getattr(module, name)
        assert (cls.__module__, cls.__qualname__) == (module_name, name) and not issubclass(cls, enum.Enum)
        assert cls.__bases__ == ((getattr(tabrix, base),) if base else (object,)), name
        entries = vars(cls)
        assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
        assert "__enter__" not in entries, name
    for name, _, members in enums:
        cls = getattr(module, name)
        assert (cls.__module__, cls.__name__) == (module_name, name)
        assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag), name
        assert [(n, int(m)) for n, m in cls.__members__.items()] == members, name
        # A repeated value is an alias of the first name that has it.
        first = {}
        for member, value in members:
            first.setdefault(value, member)
        assert [m.name for m in cls] == list(first.values()), name
        for member, value in members:
            assert cls[member] is cls(value) and cls(value).name == first[value], (name, member)


def test_a_derived_option_class_is_one_of_its_root_base(tabrix):
    cases = [
        (tabrix.saving.DbfSaveOptions, tabrix.SaveOptions),
        (tabrix.saving.SqlScriptSaveOptions, tabrix.SaveOptions),
        (tabrix.saving.EbookSaveOptions, tabrix.HtmlSaveOptions),
        (tabrix.saving.EbookSaveOptions, tabrix.SaveOptions),
        (tabrix.loading.DbfLoadOptions, tabrix.LoadOptions),
        (tabrix.loading.DifLoadOptions, tabrix.LoadOptions),
        (tabrix.numbers.NumbersLoadOptions, tabrix.LoadOptions),
    ]
    for derived, base in cases:
        assert issubclass(derived, base), (derived, base)
    assert not issubclass(tabrix.loading.DbfLoadOptions, tabrix.SaveOptions)
    assert not issubclass(tabrix.saving.DbfSaveOptions, tabrix.HtmlSaveOptions)


def test_rendering_is_a_package_holding_pdfsecurity(tabrix):
    rendering = importlib.import_module(RENDERING)
    pdfsecurity = importlib.import_module(PDFSECURITY)
    assert tabrix.rendering is rendering and rendering.pdfsecurity is pdfsecurity
    assert (rendering.__name__, rendering.__package__, rendering.__path__) == (RENDERING, RENDERING, [])
    assert (pdfsecurity.__name__, pdfsecurity.__package__) == (PDFSECURITY, RENDERING)
    assert not hasattr(pdfsecurity, "__path__")
    # The nested module is created before the package's own types.
    entries = list(vars(rendering))
    assert entries.index("pdfsecurity") < min(entries.index(n) for n in ("PdfCompliance", "SheetSet"))
    from varnox.tabrix.rendering.pdfsecurity import PdfSecurityOptions
    assert PdfSecurityOptions is pdfsecurity.PdfSecurityOptions


def test_the_other_modules_belong_to_the_root_package(tabrix):
    for module_name, *_ in MODULES:
        if module_name in (RENDERING, PDFSECURITY):
            continue
        module = importlib.import_module(module_name)
        assert module.__package__ == ROOT and not hasattr(module, "__path__"), module_name


def test_an_enumeration_without_known_members_has_none(tabrix):
    comment_title = tabrix.rendering.CommentTitleType
    assert issubclass(comment_title, enum.IntEnum) and list(comment_title) == []
    # A call of it is the interpreter's own: ValueError for the value, and
    # from 3.13 on TypeError (a call of an enumeration without members makes
    # a new one).
    own = enum.IntEnum("CommentTitleType", ())
    with pytest.raises((TypeError, ValueError)) as own_error:
        own(0)
    with pytest.raises(own_error.type) as error:
        comment_title(0)
    assert error.value.args == own_error.value.args
