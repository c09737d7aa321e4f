"""The catalogue of varnox.tabrix.slides: no class, two enumerations."""
from catalogue_support import Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.slides",
    classes=[],
    enums=[
        ("AdjustFontSizeForRowType", "4329D38D", "enum", [("NONE", 0), ("EMPTY_ROWS", 1)]),
        ("SlideViewType", "83F3F11B", "enum", [("VIEW", 0), ("PRINT", 1)]),
    ],
    counts=(0, 2, 4),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    public = [name for name in vars(tabrix.slides) if not name.startswith("__")]
    assert public == ["AdjustFontSizeForRowType", "SlideViewType"]
