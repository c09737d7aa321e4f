"""The catalogue of varnox.tabrix.datamodels: its five classes in the
initializer's order and their bridge classes; it has no enumerations."""
from catalogue_check import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("DataModel", "class", "D6246490", None, "", (), None, None),
    ("DataModelRelationship", "class", "EA4D2481", None, "", (), None, None),
    ("DataModelRelationshipCollection", "class", "54D376DB", None, "", LIST, "DataModelRelationship", None),
    ("DataModelTable", "class", "4053686B", None, "", (), None, None),
    ("DataModelTableCollection", "class", "CE1A228E", None, "", LIST, "DataModelTable", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = []
MEMBERS = {}

CATALOGUE = {
    "module": "varnox.tabrix.datamodels", "namespace": "Varnox.Tabrix.DataModels",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 5


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper"]


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)
