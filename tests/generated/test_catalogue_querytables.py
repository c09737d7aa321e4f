"""The catalogue of varnox.tabrix.querytables (eight classes, two of them
kinds of PowerQueryFormula, and one enumeration) and of the root query-table
wrappers QueryTable and QueryTableCollection."""
from catalogue_check import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("DataMashup", "class", "1895DB93", None, "", (), None, None),
    ("PowerQueryFormula", "class", "D9DEC3E6", None, "", (), None, None),
    ("PowerQueryFormulaCollection", "class", "07EC6EC8", None, "", LIST, "PowerQueryFormula", None),
    ("PowerQueryFormulaFunction", "class", "53AC5820", "PowerQueryFormula", "", (), None, None),
    ("PowerQueryFormulaItem", "class", "44B65381", None, "", (), None, None),
    ("PowerQueryFormulaItemCollection", "class", "0AC4475E", None, "", LIST, "PowerQueryFormulaItem", None),
    ("PowerQueryFormulaParameter", "class", "1006B1DC", "PowerQueryFormula", "", (), None, None),
    ("PowerQueryFormulaParameterCollection", "class", "7E1B1D45", None, "", LIST, "PowerQueryFormulaParameter", None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("PowerQueryFormulaType", "61278372")]
MEMBERS = {
    "PowerQueryFormulaType": [("FORMULA", 0), ("FUNCTION", 1), ("PARAMETER", 2)],
}

CATALOGUE = {
    "module": "varnox.tabrix.querytables", "namespace": "Varnox.Tabrix.QueryTables",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}

ROOT = ["QueryTable", "QueryTableCollection"]
ROOT_BRIDGES = {"QueryTable": "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_QueryTab_1FAE5656",
                "QueryTableCollection": "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_QueryTab_0116A463"}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 8 and len(ENUMS) == 1 and len(CATALOGUE["members"]["PowerQueryFormulaType"]) == 3


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper"]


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
