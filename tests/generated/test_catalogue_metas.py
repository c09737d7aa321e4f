"""The catalogue of varnox.tabrix.metas: the sensitivity label, its
collection and the two enumerations (the mark type a flag enumeration)."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.metas",
    classes=[
        ("SensitivityLabel", "C0AC3811", None, set()),
        ("SensitivityLabelCollection", "4EEC3D3A", None, COLLECTION),
    ],
    enums=[
        ("SensitivityLabelAssignmentType", "73A679E3", "enum", [("STANDARD", 0), ("PRIVILEGED", 1)]),
        ("SensitivityLabelMarkType", "9D55B529", "flags",
         [("NONE", 0), ("HEADER", 1), ("FOOTER", 2), ("WATERMARK", 4), ("ENCRYPTION", 8)]),
    ],
    counts=(2, 2, 7),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
