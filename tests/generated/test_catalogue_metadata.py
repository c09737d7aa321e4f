"""The catalogue of varnox.tabrix.metadata: the options, the workbook
metadata and the flag enumeration MetadataType."""
from catalogue_support import Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.metadata",
    classes=[
        ("MetadataOptions", "756B79D8", None, set()),
        ("WorkbookMetadata", "4DFCFDBD", None, set()),
    ],
    enums=[
        ("MetadataType", "1DE18FDE", "flags", [("ENCRYPTION", 1), ("DECRYPTION", 2), ("DOCUMENT_PROPERTIES", 4)]),
    ],
    counts=(2, 1, 3),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
    MetadataType = tabrix.metadata.MetadataType
    combined = MetadataType.ENCRYPTION | MetadataType.DOCUMENT_PROPERTIES
    assert isinstance(combined, MetadataType) and combined == 5
