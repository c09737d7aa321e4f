"""The catalogue of varnox.tabrix.slicers: its five classes and three
enumerations in the initializer's order, their bridge classes and every
enumeration member."""
from catalogue_check import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("Slicer", "class", "7682F9D5", None, "", (), None, None),
    ("SlicerCache", "class", "A2ABB5D4", None, "", (), None, None),
    ("SlicerCacheItem", "class", "CF562E9D", None, "", (), None, None),
    ("SlicerCacheItemCollection", "class", "112FC00D", None, "", LIST, "SlicerCacheItem", None),
    ("SlicerCollection", "class", "1866712B", None, "", LIST, "Slicer", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [
    ("SlicerCacheCrossFilterType", "A4C82C13"), ("SlicerCacheItemSortType", "65598902"),
    ("SlicerStyleType", "C16007B5"),
]
MEMBERS = {
    "SlicerCacheCrossFilterType": [("NONE", 0), ("SHOW_ITEMS_WITH_DATA_AT_TOP", 1), ("SHOW_ITEMS_WITH_NO_DATA", 2)],
    "SlicerCacheItemSortType": [("NATURAL", 0), ("ASCENDING", 1), ("DESCENDING", 2)],
    "SlicerStyleType": [("SLICER_STYLE_LIGHT1", 0), ("SLICER_STYLE_LIGHT2", 1), ("SLICER_STYLE_LIGHT3", 2),
                        ("SLICER_STYLE_LIGHT4", 3), ("SLICER_STYLE_LIGHT5", 4), ("SLICER_STYLE_LIGHT6", 5),
                        ("SLICER_STYLE_OTHER1", 6), ("SLICER_STYLE_OTHER2", 7), ("SLICER_STYLE_DARK1", 8),
                        ("SLICER_STYLE_DARK2", 9), ("SLICER_STYLE_DARK3", 10), ("SLICER_STYLE_DARK4", 11),
                        ("SLICER_STYLE_DARK5", 12), ("SLICER_STYLE_DARK6", 13), ("CUSTOM", 14)],
}

CATALOGUE = {
    "module": "varnox.tabrix.slicers", "namespace": "Varnox.Tabrix.Slicers",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 5 and len(ENUMS) == 3
    assert {name: len(m) for name, m in CATALOGUE["members"].items()} == {
        "SlicerCacheCrossFilterType": 3, "SlicerCacheItemSortType": 3, "SlicerStyleType": 15}


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper"]


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)
