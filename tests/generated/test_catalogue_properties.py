"""The catalogue of varnox.tabrix.properties: eight classes (the base document
property collection with its two derived collections, the content-type and
custom properties with their collections) and PropertyType."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("BuiltInDocumentPropertyCollection", "class", "9B98030F", "DocumentPropertyCollection", "", LIST, None, None),
    ("ContentTypeProperty", "class", "FACDA20C", None, "", (), None, None),
    ("ContentTypePropertyCollection", "class", "84B937CF", None, "", LIST, "ContentTypeProperty", None),
    ("CustomDocumentPropertyCollection", "class", "B1E5264D", "DocumentPropertyCollection", "", LIST, None, None),
    ("CustomProperty", "class", "989C2BCE", None, "", (), None, None),
    ("CustomPropertyCollection", "class", "E6A2DE4D", None, "", LIST, "CustomProperty", None),
    ("DocumentProperty", "class", "FCE75CE4", None, "", (), None, None),
    ("DocumentPropertyCollection", "class", "42F4A1CF", None, "", LIST, "DocumentProperty", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("PropertyType", "B32C8390")]
MEMBERS = {
    "PropertyType": [("BOOLEAN", 0), ("DATE_TIME", 1), ("DOUBLE", 2), ("NUMBER", 3), ("STRING", 4), ("BLOB", 5)],
}

CATALOGUE = {
    "module": "varnox.tabrix.properties", "namespace": "Varnox.Tabrix.Properties",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=8, enums=1, members=6)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
