"""The catalogue of varnox.tabrix.metas: the sensitivity label, its
collection and the two enumerations (the mark type a flag enumeration)."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("SensitivityLabel", "class", "C0AC3811", None, "", (), None, None),
    ("SensitivityLabelCollection", "class", "4EEC3D3A", None, "", LIST, "SensitivityLabel", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("SensitivityLabelAssignmentType", "73A679E3"), ("SensitivityLabelMarkType", "9D55B529")]
MEMBERS = {
    "SensitivityLabelAssignmentType": [("STANDARD", 0), ("PRIVILEGED", 1)],
    "SensitivityLabelMarkType": [("NONE", 0), ("HEADER", 1), ("FOOTER", 2), ("WATERMARK", 4), ("ENCRYPTION", 8)],
}

CATALOGUE = {
    "module": "varnox.tabrix.metas", "namespace": "Varnox.Tabrix.Metas",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": {"SensitivityLabelMarkType"},
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=2, enums=2, members=7)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
