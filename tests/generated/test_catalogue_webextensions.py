"""The catalogue of varnox.tabrix.webextensions: web extensions, references,
bindings, properties and task panes with their five collections, and
WebExtensionStoreType."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.webextensions",
    classes=[
        ("WebExtension", "76120FE8", None, set()),
        ("WebExtensionBinding", "076F187C", None, set()),
        ("WebExtensionBindingCollection", "A95AECD7", None, COLLECTION),
        ("WebExtensionCollection", "18F6131A", None, COLLECTION),
        ("WebExtensionProperty", "A9DFB770", None, set()),
        ("WebExtensionPropertyCollection", "37C1CCB3", None, COLLECTION),
        ("WebExtensionReference", "0548CD33", None, set()),
        ("WebExtensionReferenceCollection", "EB15ACE7", None, COLLECTION),
        ("WebExtensionTaskPane", "91AF1206", None, set()),
        ("WebExtensionTaskPaneCollection", "DF8DC51E", None, COLLECTION),
    ],
    enums=[
        ("WebExtensionStoreType", "4903DC2E", "enum",
         [("OMEX", 0), ("SP_CATALOG", 1), ("SP_APP", 2), ("EXCHANGE", 3), ("FILE_SYSTEM", 4), ("REGISTRY", 5),
          ("EX_CATALOG", 6)]),
    ],
    counts=(10, 1, 7),
)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
