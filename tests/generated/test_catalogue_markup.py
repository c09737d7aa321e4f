"""The catalogue of varnox.tabrix.markup: custom XML parts, smart tags with
their properties, the smart-tag setting (a list through the interop
collection base) and options, and SmartTagShowType."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")
VALUE_LIST = ("_IListWrapper", "_IColWrapper", "_IterableWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("CustomXmlPart", "class", "689D8406", None, "", (), None, None),
    ("CustomXmlPartCollection", "class", "9641F249", None, "", LIST, "CustomXmlPart", None),
    ("SmartTag", "class", "368AD0F4", None, "", (), None, None),
    ("SmartTagCollection", "class", "D8EC5595", None, "", LIST, "SmartTag", None),
    ("SmartTagOptions", "class", "AE56605A", None, "", (), None, None),
    ("SmartTagProperty", "class", "69D7EEB3", None, "", (), None, None),
    ("SmartTagPropertyCollection", "class", "F758201B", None, "", LIST, "SmartTagProperty", None),
    ("SmartTagSetting", "class", "B8CF213B", "_ColBaseWrapper", "", VALUE_LIST, None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("SmartTagShowType", "F50C8CB9")]
MEMBERS = {
    "SmartTagShowType": [("ALL", 0), ("NO_SMART_TAG_INDICATOR", 1), ("NONE", 2)],
}

CATALOGUE = {
    "module": "varnox.tabrix.markup", "namespace": "Varnox.Tabrix.Markup",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=8, enums=1, members=3)


def test_description(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper", "_IListWrapper"]


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    interop = tabrix._bindrel._interop
    # The list interface is in the sets only, not among the bases.
    assert not issubclass(tabrix.markup.SmartTagSetting, interop._IListWrapper)
