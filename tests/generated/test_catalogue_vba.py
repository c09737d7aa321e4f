"""The catalogue of varnox.tabrix.vba: the project, its references and
modules with their two collections, and the two enumerations."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("VbaModule", "class", "7FCFA8B4", None, "", (), None, None),
    ("VbaModuleCollection", "class", "21AE929B", None, "", LIST, "VbaModule", None),
    ("VbaProject", "class", "00BC655D", None, "", (), None, None),
    ("VbaProjectReference", "class", "23C8F252", None, "", (), None, None),
    ("VbaProjectReferenceCollection", "class", "4DDD795C", None, "", LIST, "VbaProjectReference", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("VbaModuleType", "E7EBEEB3"), ("VbaProjectReferenceType", "DBDF562B")]
MEMBERS = {
    "VbaModuleType": [("PROCEDURAL", 0), ("DOCUMENT", 1), ("CLASS", 2), ("DESIGNER", 3)],
    "VbaProjectReferenceType": [("REGISTERED", 0), ("CONTROL", 1), ("PROJECT", 2)],
}

CATALOGUE = {
    "module": "varnox.tabrix.vba", "namespace": "Varnox.Tabrix.Vba",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=5, enums=2, members=7)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
