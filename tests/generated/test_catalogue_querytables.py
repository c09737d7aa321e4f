"""The catalogue of varnox.tabrix.querytables (eight classes, two of them
kinds of PowerQueryFormula, and one enumeration) and of the root query-table
wrappers QueryTable and QueryTableCollection."""
from catalogue_check import check_description, check_module

NS = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_QueryTables."
CLASSES = ["DataMashup", "PowerQueryFormula", "PowerQueryFormulaCollection", "PowerQueryFormulaFunction",
           "PowerQueryFormulaItem", "PowerQueryFormulaItemCollection", "PowerQueryFormulaParameter",
           "PowerQueryFormulaParameterCollection"]
ENUMS = ["PowerQueryFormulaType"]
CATALOGUE = {
    "module": "varnox.tabrix.querytables",
    "classes": CLASSES,
    "enums": ENUMS,
    "bridges": {
        "DataMashup": NS + "BdrCs_DataMash_1895DB93",
        "PowerQueryFormula": NS + "BdrCs_PowerQue_D9DEC3E6",
        "PowerQueryFormulaCollection": NS + "BdrCs_PowerQue_07EC6EC8",
        "PowerQueryFormulaFunction": NS + "BdrCs_PowerQue_53AC5820",
        "PowerQueryFormulaItem": NS + "BdrCs_PowerQue_44B65381",
        "PowerQueryFormulaItemCollection": NS + "BdrCs_PowerQue_0AC4475E",
        "PowerQueryFormulaParameter": NS + "BdrCs_PowerQue_1006B1DC",
        "PowerQueryFormulaParameterCollection": NS + "BdrCs_PowerQue_7E1B1D45",
        "PowerQueryFormulaType": NS + "BdrCs_PowerQue_61278372",
    },
    "members": {"PowerQueryFormulaType": [("FORMULA", 0), ("FUNCTION", 1), ("PARAMETER", 2)]},
    "bases": {"PowerQueryFormulaFunction": "PowerQueryFormula", "PowerQueryFormulaParameter": "PowerQueryFormula"},
    "collections": ["PowerQueryFormulaCollection", "PowerQueryFormulaItemCollection",
                    "PowerQueryFormulaParameterCollection"],
    "flags": [],
}

ROOT = ["QueryTable", "QueryTableCollection"]
ROOT_BRIDGES = {"QueryTable": "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_QueryTab_1FAE5656",
                "QueryTableCollection": "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_QueryTab_0116A463"}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 8 and len(ENUMS) == 1 and len(CATALOGUE["members"]["PowerQueryFormulaType"]) == 3


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)


def test_the_root_query_table_wrappers(tabrix, api):
    import naming
    order = api.orders["varnox.tabrix"].types
    assert [name for name in order if name in ROOT] == ROOT
    for name in ROOT:
        t = api.type(name)
        assert t.module == "varnox.tabrix" and t.where.startswith("Varnox.Tabrix.queries.api:")
        assert naming.bridge_class(t) == ROOT_BRIDGES[name]
    added = [name for name in vars(tabrix) if name in ROOT]
    assert added == ROOT
    collection, element = tabrix.QueryTableCollection, tabrix.QueryTable
    interop = tabrix._bindrel._interop
    assert collection.__bases__ == element.__bases__ == (object,)
    assert vars(collection)["_additional_interfaces"] == {interop._IterableWrapper, interop._IColWrapper}
    assert vars(collection)["_implicit_interfaces"] == {interop._IColWrapper, interop._IterableWrapper}
    assert "_additional_interfaces" not in vars(element) and "_implicit_interfaces" not in vars(element)
