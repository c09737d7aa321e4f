"""The catalogue of varnox.tabrix.markup: custom XML parts, smart tags with
their properties, the smart-tag setting (a list through the interop
collection base) and options, and SmartTagShowType."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.markup",
    classes=[
        ("CustomXmlPart", "689D8406", None, set()),
        ("CustomXmlPartCollection", "9641F249", None, COLLECTION),
        ("SmartTag", "368AD0F4", None, set()),
        ("SmartTagCollection", "D8EC5595", None, COLLECTION),
        ("SmartTagOptions", "AE56605A", None, set()),
        ("SmartTagProperty", "69D7EEB3", None, set()),
        ("SmartTagPropertyCollection", "F758201B", None, COLLECTION),
        ("SmartTagSetting", "B8CF213B", "_ColBaseWrapper", {"_IListWrapper", "_IColWrapper", "_IterableWrapper"}),
    ],
    enums=[
        ("SmartTagShowType", "F50C8CB9", "enum", [("ALL", 0), ("NO_SMART_TAG_INDICATOR", 1), ("NONE", 2)]),
    ],
    counts=(8, 1, 3),
)


def test_description(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE.module].interop == ["_IterableWrapper", "_IColWrapper", "_IListWrapper"]


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    interop = tabrix._bindrel._interop
    # The list interface is in the sets only, not among the bases.
    assert not issubclass(tabrix.markup.SmartTagSetting, interop._IListWrapper)
