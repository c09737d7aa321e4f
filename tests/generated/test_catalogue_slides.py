"""The catalogue of varnox.tabrix.slides: no class, two enumerations."""
from catalogue_check import check_description, check_lists, check_module

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("AdjustFontSizeForRowType", "4329D38D"), ("SlideViewType", "83F3F11B")]
MEMBERS = {
    "AdjustFontSizeForRowType": [("NONE", 0), ("EMPTY_ROWS", 1)],
    "SlideViewType": [("VIEW", 0), ("PRINT", 1)],
}

CATALOGUE = {
    "module": "varnox.tabrix.slides", "namespace": "Varnox.Tabrix.Slides",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=0, enums=2, members=4)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    public = [name for name in vars(tabrix.slides) if not name.startswith("__")]
    assert public == ["AdjustFontSizeForRowType", "SlideViewType"]
