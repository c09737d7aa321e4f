"""The catalogue of varnox.tabrix.tables: its nine classes and four
enumerations in the initializer's order, their bridge classes and every
enumeration member."""
from catalogue_check import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("ListColumn", "class", "645CD677", None, "", (), None, None),
    ("ListColumnCollection", "class", "EA7FD9BD", None, "", LIST, "ListColumn", None),
    ("ListObject", "class", "AF254F48", None, "", (), None, None),
    ("ListObjectCollection", "class", "B1D7D8E2", None, "", LIST, "ListObject", None),
    ("TableStyle", "class", "F172108D", None, "", (), None, None),
    ("TableStyleCollection", "class", "FFE9226C", None, "", LIST, "TableStyle", None),
    ("TableStyleElement", "class", "BF93C95B", None, "", (), None, None),
    ("TableStyleElementCollection", "class", "61295315", None, "", LIST, "TableStyleElement", None),
    ("TableToRangeOptions", "class", "0AF6F310", None, "", (), None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [
    ("TableDataSourceType", "5B6F5EB2"), ("TableStyleElementType", "27E0D19E"), ("TableStyleType", "A90F3457"),
    ("TotalsCalculation", "705AA81B"),
]
MEMBERS = {
    "TableDataSourceType": [("WORKSHEET", 0), ("SHARE_POINT", 1), ("XML", 2), ("QUERY_TABLE", 3)],
    "TableStyleElementType": [("BLANK_ROW", 18), ("FIRST_COLUMN", 8), ("FIRST_COLUMN_STRIPE", 3),
                              ("FIRST_COLUMN_SUBHEADING", 22), ("FIRST_HEADER_CELL", 11), ("FIRST_ROW_STRIPE", 5),
                              ("FIRST_ROW_SUBHEADING", 25), ("FIRST_SUBTOTAL_COLUMN", 15),
                              ("FIRST_SUBTOTAL_ROW", 19), ("GRAND_TOTAL_COLUMN", 28), ("GRAND_TOTAL_ROW", 29),
                              ("FIRST_TOTAL_CELL", 13), ("HEADER_ROW", 9), ("LAST_COLUMN", 7),
                              ("LAST_HEADER_CELL", 12), ("LAST_TOTAL_CELL", 14), ("PAGE_FIELD_LABELS", 1),
                              ("PAGE_FIELD_VALUES", 2), ("SECOND_COLUMN_STRIPE", 4),
                              ("SECOND_COLUMN_SUBHEADING", 23), ("SECOND_ROW_STRIPE", 6),
                              ("SECOND_ROW_SUBHEADING", 26), ("SECOND_SUBTOTAL_COLUMN", 16),
                              ("SECOND_SUBTOTAL_ROW", 20), ("THIRD_COLUMN_SUBHEADING", 24),
                              ("THIRD_ROW_SUBHEADING", 27), ("THIRD_SUBTOTAL_COLUMN", 17),
                              ("THIRD_SUBTOTAL_ROW", 21), ("TOTAL_ROW", 10), ("WHOLE_TABLE", 0)],
    "TableStyleType": [("NONE", 0), ("TABLE_STYLE_LIGHT1", 1), ("TABLE_STYLE_LIGHT2", 2), ("TABLE_STYLE_LIGHT3", 3),
                       ("TABLE_STYLE_LIGHT4", 4), ("TABLE_STYLE_LIGHT5", 5), ("TABLE_STYLE_LIGHT6", 6),
                       ("TABLE_STYLE_LIGHT7", 7), ("TABLE_STYLE_LIGHT8", 8), ("TABLE_STYLE_LIGHT9", 9),
                       ("TABLE_STYLE_LIGHT10", 10), ("TABLE_STYLE_LIGHT11", 11), ("TABLE_STYLE_LIGHT12", 12),
                       ("TABLE_STYLE_LIGHT13", 13), ("TABLE_STYLE_LIGHT14", 14), ("TABLE_STYLE_LIGHT15", 15),
                       ("TABLE_STYLE_LIGHT16", 16), ("TABLE_STYLE_LIGHT17", 17), ("TABLE_STYLE_LIGHT18", 18),
                       ("TABLE_STYLE_LIGHT19", 19), ("TABLE_STYLE_LIGHT20", 20), ("TABLE_STYLE_LIGHT21", 21),
                       ("TABLE_STYLE_MEDIUM1", 22), ("TABLE_STYLE_MEDIUM2", 23), ("TABLE_STYLE_MEDIUM3", 24),
                       ("TABLE_STYLE_MEDIUM4", 25), ("TABLE_STYLE_MEDIUM5", 26), ("TABLE_STYLE_MEDIUM6", 27),
                       ("TABLE_STYLE_MEDIUM7", 28), ("TABLE_STYLE_MEDIUM8", 29), ("TABLE_STYLE_MEDIUM9", 30),
                       ("TABLE_STYLE_MEDIUM10", 31), ("TABLE_STYLE_MEDIUM11", 32), ("TABLE_STYLE_MEDIUM12", 33),
                       ("TABLE_STYLE_MEDIUM13", 34), ("TABLE_STYLE_MEDIUM14", 35), ("TABLE_STYLE_MEDIUM15", 36),
                       ("TABLE_STYLE_MEDIUM16", 37), ("TABLE_STYLE_MEDIUM17", 38), ("TABLE_STYLE_MEDIUM18", 39),
                       ("TABLE_STYLE_MEDIUM19", 40), ("TABLE_STYLE_MEDIUM20", 41), ("TABLE_STYLE_MEDIUM21", 42),
                       ("TABLE_STYLE_MEDIUM22", 43), ("TABLE_STYLE_MEDIUM23", 44), ("TABLE_STYLE_MEDIUM24", 45),
                       ("TABLE_STYLE_MEDIUM25", 46), ("TABLE_STYLE_MEDIUM26", 47), ("TABLE_STYLE_MEDIUM27", 48),
                       ("TABLE_STYLE_MEDIUM28", 49), ("TABLE_STYLE_DARK1", 50), ("TABLE_STYLE_DARK2", 51),
                       ("TABLE_STYLE_DARK3", 52), ("TABLE_STYLE_DARK4", 53), ("TABLE_STYLE_DARK5", 54),
                       ("TABLE_STYLE_DARK6", 55), ("TABLE_STYLE_DARK7", 56), ("TABLE_STYLE_DARK8", 57),
                       ("TABLE_STYLE_DARK9", 58), ("TABLE_STYLE_DARK10", 59), ("TABLE_STYLE_DARK11", 60),
                       ("CUSTOM", 61)],
    "TotalsCalculation": [("SUM", 6), ("COUNT", 2), ("AVERAGE", 1), ("MAX", 4), ("MIN", 5), ("VAR", 8),
                          ("COUNT_NUMS", 3), ("STD_DEV", 7), ("NONE", 0), ("CUSTOM", 9)],
}

CATALOGUE = {
    "module": "varnox.tabrix.tables", "namespace": "Varnox.Tabrix.Tables",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 9 and len(ENUMS) == 4
    assert {name: len(m) for name, m in CATALOGUE["members"].items()} == {
        "TableDataSourceType": 4, "TableStyleElementType": 30, "TableStyleType": 62, "TotalsCalculation": 10}


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper"]


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)
