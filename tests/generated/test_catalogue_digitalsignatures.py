"""The catalogue of varnox.tabrix.digitalsignatures: the signature, its
iterable-only collection and XAdESType."""
from catalogue_support import Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.digitalsignatures",
    classes=[
        ("DigitalSignature", "E6BABB90", None, set()),
        ("DigitalSignatureCollection", "E87C6670", None, {"_IterableWrapper"}),
    ],
    enums=[
        ("XAdESType", "13B585B7", "enum", [("NONE", 0), ("X_AD_ES", 1)]),
    ],
    counts=(2, 1, 2),
)


def test_description(api):
    check_description(api, CATALOGUE)
    assert [t.name for t in api.module_types(CATALOGUE.module) if t.iterable] == ["DigitalSignatureCollection"]


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
