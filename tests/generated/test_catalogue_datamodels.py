"""The catalogue of varnox.tabrix.datamodels: its five classes in the
initializer's order and their bridge classes; it has no enumerations."""
from catalogue_check import check_description, check_module

NS = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_DataModels."
CLASSES = ["DataModel", "DataModelRelationship", "DataModelRelationshipCollection", "DataModelTable",
           "DataModelTableCollection"]
CATALOGUE = {
    "module": "varnox.tabrix.datamodels",
    "classes": CLASSES,
    "enums": [],
    "bridges": {
        "DataModel": NS + "BdrCs_DataMode_D6246490",
        "DataModelRelationship": NS + "BdrCs_DataMode_EA4D2481",
        "DataModelRelationshipCollection": NS + "BdrCs_DataMode_54D376DB",
        "DataModelTable": NS + "BdrCs_DataMode_4053686B",
        "DataModelTableCollection": NS + "BdrCs_DataMode_CE1A228E",
    },
    "members": {},
    "bases": {},
    "collections": ["DataModelRelationshipCollection", "DataModelTableCollection"],
    "flags": [],
}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 5


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)
