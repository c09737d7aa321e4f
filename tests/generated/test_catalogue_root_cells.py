"""The root module's types of cells, rows, columns and ranges and of names,
comments, hyperlinks and calculation: 58 wrapper classes with their identity
(kind, bridge hash, base, abstractness, interface sets, disposability,
iteration, collection element, indexer) and 15 enumerations with every
member and value. The lists are written out independently of the API
description; the tests hold both the description and the imported module to
them."""
import json

import pytest

from catalogue_check import (check_added, check_bridges, check_class, check_description, check_enumeration,
                             check_indexing, check_lists, check_orders, indexed)

BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_"
LIST = ("_IterableWrapper", "_IColWrapper")
ITERABLE = ("_IterableWrapper",)

# In the root's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("AbstractCalculationEngine", "class", "3C00423B", None, "abstract", (), None, None),
    ("AbstractCalculationMonitor", "class", "7658D53C", None, "abstract", (), None, None),
    ("AbstractFormulaChangeMonitor", "class", "4784C4A7", None, "abstract", (), None, None),
    ("AbstractInterruptMonitor", "class", "A88B809B", None, "abstract", (), None, None),
    ("CalculationCell", "class", "A4896B65", None, "", (), None, None),
    ("CalculationData", "class", "1ADD0F33", None, "", (), None, None),
    ("CalculationOptions", "class", "728E7DCD", None, "", (), None, None),
    ("Cell", "class", "5539E32F", None, "", (), None, None),
    ("CellArea", "struct", "FAC80651", None, "", (), None, None),
    ("CellRichValue", "class", "166B1C30", None, "", (), None, None),
    ("CellValue", "class", "0ECC2A49", None, "", (), None, None),
    ("CellWatch", "class", "FCEBCFD0", None, "", (), None, None),
    ("CellWatchCollection", "class", "42389AF5", None, "", LIST, "CellWatch", None),
    ("Cells", "class", "968CBA03", None, "disposable iterable", ("_IterableWrapper", "_IDisposableWrapper"),
     None, None),
    ("TabrixDataTableFactory", "class", "FCE68855", None, "", (), None, None),
    ("TabrixFactory", "class", "3AF58828", None, "", (), None, None),
    ("TabrixHelper", "class", "68546835", None, "", (), None, None),
    ("Column", "class", "BD541765", None, "", (), None, None),
    ("ColumnCollection", "class", "E38E5889", None, "", LIST, "Column", None),
    ("Comment", "class", "887196B7", None, "", (), None, None),
    ("CommentCollection", "class", "F63478F7", None, "", LIST, "Comment", None),
    ("CopyOptions", "class", "46E22CFF", None, "", (), None, None),
    ("CustomFunctionDefinition", "class", "C7B459C5", None, "", (), None, None),
    ("CustomImplementationFactory", "class", "A6AC0F42", None, "", (), None, None),
    ("DeleteBlankOptions", "class", "E826E5DF", "DeleteOptions", "", (), None, None),
    ("DeleteOptions", "class", "72DC5540", None, "", (), None, None),
    ("FindOptions", "class", "6E23F192", None, "", (), None, None),
    ("FormulaParseOptions", "class", "E00412A1", None, "", (), None, None),
    ("FormulaSettings", "class", "88E392D7", None, "", (), None, None),
    ("Hyperlink", "class", "35864FCA", None, "", (), None, None),
    ("HyperlinkCollection", "class", "7BC149BE", None, "", LIST, "Hyperlink", None),
    # Its indexer hands out any object .NET builds, which the description
    # cannot name as an indexer element yet.
    ("ITabrixDataTable", "interface", "39BC00DB", None, "", (), None, "object"),
    ("ISmartMarkerCallBack", "interface", "C8B02399", None, "", (), None, None),
    ("InsertOptions", "class", "3C093186", None, "", (), None, None),
    ("InterruptMonitor", "class", "60BD083C", "AbstractInterruptMonitor", "", (), None, None),
    ("Name", "class", "AC41565C", None, "", (), None, None),
    ("NameCollection", "class", "122BD538", None, "", LIST, "Name", None),
    ("Outline", "class", "8BD6545E", None, "", (), None, None),
    ("PasteOptions", "class", "98E97742", None, "", (), None, None),
    ("Range", "class", "64F7D7B5", None, "iterable", ITERABLE, None, None),
    ("RangeCollection", "class", "EA8A4204", None, "", LIST, "Range", None),
    ("ReferredArea", "class", "014B3EDB", None, "", (), None, None),
    ("ReferredAreaCollection", "class", "AF923CB8", None, "", LIST, "ReferredArea", None),
    ("ReplaceOptions", "class", "8F4C3EEB", None, "", (), None, None),
    ("Row", "class", "71C82E40", None, "iterable", ITERABLE, None, "Cell"),
    ("RowCollection", "class", "7F77575D", None, "iterable", ITERABLE, None, "Row"),
    ("Scenario", "class", "358AAB90", None, "", (), None, None),
    ("ScenarioCollection", "class", "7B05FB03", None, "", LIST, "Scenario", None),
    ("ScenarioInputCell", "class", "FD4763D1", None, "", (), None, None),
    ("ScenarioInputCellCollection", "class", "23C205B0", None, "", LIST, "ScenarioInputCell", None),
    ("SubtotalSetting", "class", "738B878D", None, "", (), None, None),
    ("SystemTimeInterruptMonitor", "class", "A078B65A", "AbstractInterruptMonitor", "", (), None, None),
    ("ThreadInterruptMonitor", "class", "765609AE", "AbstractInterruptMonitor", "", (), None, None),
    ("ThreadedComment", "class", "97E79F80", None, "", (), None, None),
    ("ThreadedCommentAuthor", "class", "BAF6A64C", None, "", (), None, None),
    ("ThreadedCommentAuthorCollection", "class", "44D9513F", None, "", LIST, "ThreadedCommentAuthor", None),
    ("ThreadedCommentCollection", "class", "19A30742", None, "", LIST, "ThreadedComment", None),
    ("UnionRange", "class", "C75CD668", None, "iterable", ITERABLE, None, None),
]

# In the root's build order, with their bridge hashes; every one an IntEnum.
ENUMS = [
    ("AutoFillType", "2B8AD70F"), ("CalcModeType", "DD7C6006"), ("CalculationPrecisionStrategy", "B7103E67"),
    ("CellValueType", "4643CFDE"), ("ConsolidationFunction", "23A6184C"), ("ErrorCellValueType", "AE415F39"),
    ("HyperlinkType", "2D22FB1A"), ("LookAtType", "4118760C"), ("LookInType", "73C60F75"),
    ("NameScopeType", "C6132BDD"), ("ParameterType", "7AD42B63"), ("PasteOperationType", "3D3F1F9D"),
    ("PasteType", "589CFE36"), ("ShiftType", "1BAB41DA"), ("TargetModeType", "116CD71D"),
]

MEMBERS = {
    # Declaration order, not value order.
    "AutoFillType": [("COPY", 1), ("DEFAULT", 0), ("FORMATS", 3), ("SERIES", 2), ("VALUES", 4)],
    "CalcModeType": [("AUTOMATIC", 0), ("AUTOMATIC_EXCEPT_TABLE", 1), ("MANUAL", 2)],
    "CalculationPrecisionStrategy": [("NONE", 0), ("ROUND", 1), ("DECIMAL", 2)],
    # Single bits apart from the first, yet no flag enumeration.
    "CellValueType": [("IS_UNKNOWN", 0), ("IS_NULL", 1), ("IS_NUMERIC", 2), ("IS_DATE_TIME", 4),
                      ("IS_STRING", 8), ("IS_BOOL", 16), ("IS_ERROR", 32)],
    "ConsolidationFunction": [("SUM", 0), ("COUNT", 1), ("AVERAGE", 2), ("MAX", 3), ("MIN", 4), ("PRODUCT", 5),
                              ("COUNT_NUMS", 6), ("STD_DEV", 7), ("STD_DEVP", 8), ("VAR", 9), ("VARP", 10),
                              ("DISTINCT_COUNT", 11)],
    # Declaration order, not value order.
    "ErrorCellValueType": [("BLOCKED", 10), ("BUSY", 14), ("CALC", 13), ("CONNECT", 9), ("NAME", 4),
                           ("FIELD", 12), ("SPILL", 8), ("UNKNOWN", 11), ("TIME_OUT", 19), ("EXTERNAL", 18)],
    "HyperlinkType": [("URL", 0), ("FILE", 1), ("CELL", 2), ("UNKNOWN", 3)],
    "LookAtType": [("CONTAINS", 0), ("START_WITH", 1), ("END_WITH", 2), ("ENTIRE_CONTENT", 3)],
    "LookInType": [("FORMULAS", 0), ("VALUES", 1), ("VALUES_EXCLUDE_FORMULA_CELL", 2), ("COMMENTS", 3),
                   ("ONLY_FORMULAS", 4), ("ORIGINAL_VALUES", 5), ("FORMATTED_VALUES", 6)],
    "NameScopeType": [("ALL", 0), ("WORKBOOK", 1), ("WORKSHEET", 2)],
    "ParameterType": [("REFERENCE", 0), ("VALUE", 1), ("ARRAY", 2)],
    "PasteOperationType": [("NONE", 0), ("ADD", 1), ("SUBTRACT", 2), ("MULTIPLY", 3), ("DIVIDE", 4)],
    "PasteType": [("ALL", 0), ("DEFAULT", 1), ("ALL_EXCEPT_BORDERS", 2), ("DEFAULT_EXCEPT_BORDERS", 3),
                  ("COLUMN_WIDTHS", 4), ("ROW_HEIGHTS", 5), ("COMMENTS", 6), ("FORMATS", 7), ("FORMULAS", 8),
                  ("FORMULAS_AND_NUMBER_FORMATS", 9), ("VALIDATION", 10), ("VALUES", 11),
                  ("VALUES_AND_FORMATS", 12), ("VALUES_AND_NUMBER_FORMATS", 13)],
    "ShiftType": [("DOWN", 0), ("LEFT", 1), ("NONE", 2), ("RIGHT", 3), ("UP", 4)],
    "TargetModeType": [("EXTERNAL", 0), ("FILE_PATH", 1), ("EMAIL", 2), ("CELL_REFERENCE", 3)],
}

CATALOGUE = {
    "module": "varnox.tabrix", "namespace": "Varnox.Tabrix",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_lists_have_the_stated_sizes():
    # 29 classes and 9 enumerations of the cells, 29 and 6 of the names,
    # comments, hyperlinks and calculation.
    check_lists(CATALOGUE, classes=29 + 29, enums=9 + 6, members=89)


def test_the_root_orders_hold_these_types_in_list_order(api):
    check_orders(api, CATALOGUE)


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)


def test_the_root_adds_these_enumerations_then_these_classes(tabrix):
    check_added(tabrix, CATALOGUE)


@pytest.mark.parametrize("entry", CLASSES, ids=[c[0] for c in CLASSES])
def test_classes_carry_their_identity(tabrix, entry):
    check_class(tabrix, CATALOGUE, entry)


@pytest.mark.parametrize("name", [e[0] for e in ENUMS])
def test_enumerations_have_their_members(tabrix, name):
    check_enumeration(tabrix, CATALOGUE, name)


@pytest.mark.parametrize("name, absent", [("ErrorCellValueType", [0, 5, 15]), ("CellValueType", [3, 6, 64])])
def test_gaps_in_the_values_are_no_members(tabrix, name, absent):
    for value in absent:
        with pytest.raises(ValueError):
            getattr(tabrix, name)(value)


def test_every_type_calls_its_own_bridge(tabrix, journal):
    check_bridges(tabrix, journal, CATALOGUE)


@pytest.mark.parametrize("name", ["ITabrixDataTable", "ISmartMarkerCallBack"])
def test_an_interface_wraps_no_bare_object(tabrix, dotnet, journal, name):
    # An interface wrapper stands for a .NET object that implements it: its
    # bridge has no member to reinterpret an object with.
    journal.clear()
    with pytest.raises(TypeError) as info:
        getattr(tabrix, name)._reinterpret_obj(dotnet("Varnox.Tabrix." + name))
    assert str(info.value) == f"cannot convert from  'varnox.durnett.Object' to 'varnox.tabrix.{name}'"
    assert not [e for e in journal("") if ".btp_ReInterpretObj(" in e]


INDEXED = indexed(CATALOGUE)


@pytest.mark.parametrize("entry", INDEXED)
def test_collections_index(tabrix, entry):
    check_indexing(tabrix, CATALOGUE, entry)


PROBE = """
import json
import varnox.tabrix as t

def attempt(cls):
    try:
        cls._type_of()
        return None
    except TypeError as e:
        return [str(e), str(e.__cause__) if e.__cause__ else None]

print(json.dumps({name: attempt(getattr(t, name)) for name in NAMES}))
"""


def binding_text(bridge, member):
    return (f"While initializing the host for the '{bridge} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error=-2146233069)")


MONITORS = ["InterruptMonitor", "SystemTimeInterruptMonitor", "ThreadInterruptMonitor"]
ENUMERABLE = ["Cells", "Range", "UnionRange", "Row", "RowCollection"]


@pytest.mark.parametrize("hidden, failing, chained, unaffected", [
    # A failed base table fails the classes derived from it, chained.
    (BRIDGE + "DeleteOp_72DC5540.btp_IsAssignable", ["DeleteOptions"], ["DeleteBlankOptions"], ["InsertOptions"]),
    (BRIDGE + "Abstract_A88B809B.btp_IsAssignable", ["AbstractInterruptMonitor"], MONITORS,
     ["AbstractCalculationMonitor"]),
    # The own table of a derived class fails it alone.
    (BRIDGE + "ThreadIn_765609AE.btp_IsAssignable", ["ThreadInterruptMonitor"], [],
     ["AbstractInterruptMonitor", "InterruptMonitor"]),
    # The enumerable classes build on the interop enumerable; the list-like
    # collections and the interface do not.
    ("Varnox.Bindrel.Interop.SiApiEnumerable.btp_IsAssignable", [], ENUMERABLE,
     ["RangeCollection", "Cell", "ITabrixDataTable"]),
    # Only the disposable cells build on the interop disposable here.
    ("Varnox.Bindrel.Interop.SiApiDisposable.btp_IsAssignable", [], ["Cells"], ["Range", "Row"]),
])
def test_a_failed_table_fails_the_types_built_on_it(run_py, hidden, failing, chained, unaffected):
    bridge, member = hidden.rsplit(".", 1)
    names = failing + chained + unaffected
    result = run_py(f"NAMES = {names!r}\n" + PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    out = json.loads(result.stdout.strip().splitlines()[-1])
    text = binding_text(bridge, member)
    assert out == {**{n: [text, None] for n in failing},
                   **{n: ["one or more refereced type is not initialized", text] for n in chained},
                   **{n: None for n in unaffected}}
