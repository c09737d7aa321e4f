"""The catalogue of varnox.tabrix.webextensions: web extensions, references,
bindings, properties and task panes with their five collections, and
WebExtensionStoreType."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("WebExtension", "class", "76120FE8", None, "", (), None, None),
    ("WebExtensionBinding", "class", "076F187C", None, "", (), None, None),
    ("WebExtensionBindingCollection", "class", "A95AECD7", None, "", LIST, "WebExtensionBinding", None),
    ("WebExtensionCollection", "class", "18F6131A", None, "", LIST, "WebExtension", None),
    ("WebExtensionProperty", "class", "A9DFB770", None, "", (), None, None),
    ("WebExtensionPropertyCollection", "class", "37C1CCB3", None, "", LIST, "WebExtensionProperty", None),
    ("WebExtensionReference", "class", "0548CD33", None, "", (), None, None),
    ("WebExtensionReferenceCollection", "class", "EB15ACE7", None, "", LIST, "WebExtensionReference", None),
    ("WebExtensionTaskPane", "class", "91AF1206", None, "", (), None, None),
    ("WebExtensionTaskPaneCollection", "class", "DF8DC51E", None, "", LIST, "WebExtensionTaskPane", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("WebExtensionStoreType", "4903DC2E")]
MEMBERS = {
    "WebExtensionStoreType": [("OMEX", 0), ("SP_CATALOG", 1), ("SP_APP", 2), ("EXCHANGE", 3), ("FILE_SYSTEM", 4),
                              ("REGISTRY", 5), ("EX_CATALOG", 6)],
}

CATALOGUE = {
    "module": "varnox.tabrix.webextensions", "namespace": "Varnox.Tabrix.WebExtensions",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=10, enums=1, members=7)


def test_description(api):
    check_description(api, CATALOGUE)


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
