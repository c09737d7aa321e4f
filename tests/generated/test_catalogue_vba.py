"""The catalogue of varnox.tabrix.vba: the project, its references and
modules with their two collections, and the two enumerations."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.vba",
    classes=[
        ("VbaModule", "7FCFA8B4", None, set()),
        ("VbaModuleCollection", "21AE929B", None, COLLECTION),
        ("VbaProject", "00BC655D", None, set()),
        ("VbaProjectReference", "23C8F252", None, set()),
        ("VbaProjectReferenceCollection", "4DDD795C", None, COLLECTION),
    ],
    enums=[
        ("VbaModuleType", "E7EBEEB3", "enum", [("PROCEDURAL", 0), ("DOCUMENT", 1), ("CLASS", 2), ("DESIGNER", 3)]),
        ("VbaProjectReferenceType", "DBDF562B", "enum", [("REGISTERED", 0), ("CONTROL", 1), ("PROJECT", 2)]),
    ],
    counts=(5, 2, 7),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
