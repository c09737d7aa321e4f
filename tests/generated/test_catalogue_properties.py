"""The catalogue of varnox.tabrix.properties: eight classes (the base document
property collection with its two derived collections, the content-type and
custom properties with their collections) and PropertyType."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.properties",
    classes=[
        ("BuiltInDocumentPropertyCollection", "9B98030F", "DocumentPropertyCollection", COLLECTION),
        ("ContentTypeProperty", "FACDA20C", None, set()),
        ("ContentTypePropertyCollection", "84B937CF", None, COLLECTION),
        ("CustomDocumentPropertyCollection", "B1E5264D", "DocumentPropertyCollection", COLLECTION),
        ("CustomProperty", "989C2BCE", None, set()),
        ("CustomPropertyCollection", "E6A2DE4D", None, COLLECTION),
        ("DocumentProperty", "FCE75CE4", None, set()),
        ("DocumentPropertyCollection", "42F4A1CF", None, COLLECTION),
    ],
    enums=[
        ("PropertyType", "B32C8390", "enum",
         [("BOOLEAN", 0), ("DATE_TIME", 1), ("DOUBLE", 2), ("NUMBER", 3), ("STRING", 4), ("BLOB", 5)]),
    ],
    counts=(8, 1, 6),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
