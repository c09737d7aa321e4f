"""The catalogue of varnox.tabrix.digitalsignatures: the signature, its
iterable-only collection and XAdESType."""
from catalogue_check import check_description, check_lists, check_module

ITERABLE = ("_IterableWrapper",)

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("DigitalSignature", "class", "E6BABB90", None, "", (), None, None),
    ("DigitalSignatureCollection", "class", "E87C6670", None, "iterable", ITERABLE, None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("XAdESType", "13B585B7")]
MEMBERS = {
    "XAdESType": [("NONE", 0), ("X_AD_ES", 1)],
}

CATALOGUE = {
    "module": "varnox.tabrix.digitalsignatures", "namespace": "Varnox.Tabrix.DigitalSignatures",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=2, enums=1, members=2)


def test_description(api):
    check_description(api, CATALOGUE)
    assert [t.name for t in api.module_types(CATALOGUE["module"]) if t.iterable] == ["DigitalSignatureCollection"]


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
