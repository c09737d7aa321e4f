"""The catalogue of varnox.tabrix.metadata: the options, the workbook
metadata and the flag enumeration MetadataType."""
from catalogue_check import check_description, check_lists, check_module

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("MetadataOptions", "class", "756B79D8", None, "", (), None, None),
    ("WorkbookMetadata", "class", "4DFCFDBD", None, "", (), None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("MetadataType", "1DE18FDE")]
MEMBERS = {
    "MetadataType": [("ENCRYPTION", 1), ("DECRYPTION", 2), ("DOCUMENT_PROPERTIES", 4)],
}

CATALOGUE = {
    "module": "varnox.tabrix.metadata", "namespace": "Varnox.Tabrix.Metadata",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": {"MetadataType"},
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=2, enums=1, members=3)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    MetadataType = tabrix.metadata.MetadataType
    combined = MetadataType.ENCRYPTION | MetadataType.DOCUMENT_PROPERTIES
    assert isinstance(combined, MetadataType) and combined == 5
