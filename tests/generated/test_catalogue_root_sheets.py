"""The root module's workbook and worksheet types: 12 wrapper classes with
their identity (kind, bridge hash, interface sets, disposability, iteration,
collection element, indexer) and the 8 enumerations of workbooks and
worksheets with every member and value. The lists are written out
independently of the API description; the tests hold both the description
and the imported module to them."""
import pytest

from catalogue_check import (check_added, check_bridges, check_class, check_description, check_enumeration,
                             check_indexing, check_lists, check_orders, indexed)

LIST = ("_IterableWrapper", "_IColWrapper")
ITERABLE = ("_IterableWrapper",)
DISPOSABLE = ("_IDisposableWrapper",)

# In the root's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("TabrixException", "class", "F9690917", None, "", (), None, None),
    ("ExternalLink", "class", "FEF1314E", None, "", (), None, None),
    ("ExternalLinkCollection", "class", "C072FCC5", None, "iterable", ITERABLE, None, "ExternalLink"),
    ("ProtectedRange", "class", "D6B1EFD9", None, "", (), None, None),
    ("ProtectedRangeCollection", "class", "B8B60824", None, "", LIST, "ProtectedRange", None),
    ("Protection", "class", "E82F90DE", None, "", (), None, None),
    ("Workbook", "class", "8390C5AB", None, "disposable", DISPOSABLE, None, None),
    ("WorkbookDesigner", "class", "56BCFE53", None, "", (), None, None),
    ("WorkbookSettings", "class", "86CA4AD3", None, "disposable", DISPOSABLE, None, None),
    ("Worksheet", "class", "85366E53", None, "disposable", DISPOSABLE, None, None),
    ("WorksheetCollection", "class", "6B0CD05F", None, "", LIST, "Worksheet", None),
    ("WriteProtection", "class", "B5279791", None, "", (), None, None),
]

# In the root's build order, with their bridge hashes.
ENUMS = [
    ("AccessCacheOptions", "5B60C0B7"), ("ExceptionType", "240D8233"), ("ExternalLinkType", "D6B3276F"),
    ("ProtectionType", "80A03E7C"), ("RenameStrategy", "A00DC03B"), ("SheetType", "245466BC"),
    ("UpdateLinksType", "09C366BC"), ("VisibilityType", "0D553423"),
]

MEMBERS = {
    # 32-bit masks; ALL has every bit set.
    "AccessCacheOptions": [
        ("NONE", 0), ("ALL", -1), ("POSITION_AND_SIZE", 0x3), ("CELLS_DATA", 0x9), ("CELL_DISPLAY", 0x100086),
        ("GET_FORMULA", 0x200000), ("SET_FORMULA", 0x400000), ("CALCULATE_FORMULA", 0x800009),
        ("CONDITIONAL_FORMATTING", 0x1000009), ("VALIDATION", 0x2000009),
    ],
    # Down the left column of the table, then down the right one; 9 and 24
    # are no values.
    "ExceptionType": [
        ("CHART", 0), ("DATA_TYPE", 1), ("DATA_VALIDATION", 2), ("CONDITIONAL_FORMATTING", 3),
        ("FILE_FORMAT", 4), ("FORMULA", 5), ("INVALID_DATA", 6), ("INVALID_OPERATOR", 7),
        ("INCORRECT_PASSWORD", 8), ("LIMITATION", 10), ("PAGE_SETUP", 11), ("PIVOT_TABLE", 12),
        ("SHAPE", 13), ("SPARKLINE", 14), ("SHEET_NAME", 15), ("SHEET_TYPE", 16), ("INTERRUPTED", 17),
        ("IO", 18), ("PERMISSION", 19), ("UNSUPPORTED_FEATURE", 20), ("UNSUPPORTED_STREAM", 21),
        ("UNDISCLOSED_INFORMATION", 22), ("FILE_CORRUPTED", 23), ("DEFINED_NAME", 25), ("FONT", 26),
        ("AUTO_FILTER", 27), ("FONT_SUBSTITUTION", 28),
    ],
    "ExternalLinkType": [("DDE_LINK", 0), ("EXTERNAL", 1)],
    "ProtectionType": [("ALL", 0), ("CONTENTS", 1), ("OBJECTS", 2), ("SCENARIOS", 3), ("STRUCTURE", 4),
                       ("WINDOWS", 5), ("NONE", 6)],
    "RenameStrategy": [("EXCEPTION", 0), ("DIGIT", 1), ("LETTER", 2)],
    "SheetType": [("VB", 0), ("WORKSHEET", 1), ("CHART", 2), ("BIFF4_MACRO", 3), ("INTERNATIONAL_MACRO", 4),
                  ("OTHER", 5), ("DIALOG", 6)],
    "UpdateLinksType": [("USER_SET", 0), ("NEVER", 1), ("ALWAYS", 2)],
    "VisibilityType": [("VISIBLE", 0), ("HIDDEN", 1), ("VERY_HIDDEN", 2)],
}

CATALOGUE = {
    "module": "varnox.tabrix", "namespace": "Varnox.Tabrix",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": {"AccessCacheOptions"},
}


def test_the_lists_have_the_stated_sizes():
    check_lists(CATALOGUE, classes=12, enums=8, members=62)
    assert (len(MEMBERS["ExceptionType"]), len(MEMBERS["AccessCacheOptions"])) == (12 + 15, 10)


def test_the_root_orders_hold_these_types_in_list_order(api):
    check_orders(api, CATALOGUE)


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_root_adds_these_enumerations_then_these_classes(tabrix):
    check_added(tabrix, CATALOGUE)


@pytest.mark.parametrize("entry", CLASSES, ids=[c[0] for c in CLASSES])
def test_classes_carry_their_identity(tabrix, entry):
    check_class(tabrix, CATALOGUE, entry)


@pytest.mark.parametrize("name", [e[0] for e in ENUMS])
def test_enumerations_have_their_members(tabrix, name):
    check_enumeration(tabrix, CATALOGUE, name)


def test_every_type_calls_its_own_bridge(tabrix, journal):
    check_bridges(tabrix, journal, CATALOGUE)


INDEXED = indexed(CATALOGUE)


@pytest.mark.parametrize("entry", INDEXED)
def test_collections_index(tabrix, entry):
    check_indexing(tabrix, CATALOGUE, entry)
