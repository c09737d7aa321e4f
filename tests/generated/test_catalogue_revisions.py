"""The catalogue of varnox.tabrix.revisions: six classes of the revision log
and the twelve kinds of revision derived from Revision, and the two
enumerations, RevisionActionType built first."""
from catalogue_check import check_description, check_lists, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("HighlightChangesOptions", "class", "E01491D5", None, "", (), None, None),
    ("Revision", "class", "66822B09", None, "", (), None, None),
    ("RevisionAutoFormat", "class", "DA345AFA", "Revision", "", (), None, None),
    ("RevisionCellChange", "class", "A60A3DD5", "Revision", "", (), None, None),
    ("RevisionCellComment", "class", "E35EB7DF", "Revision", "", (), None, None),
    ("RevisionCellMove", "class", "8975EED0", "Revision", "", (), None, None),
    ("RevisionCollection", "class", "681CDA98", None, "", LIST, "Revision", None),
    ("RevisionCustomView", "class", "C8DBEE2D", "Revision", "", (), None, None),
    ("RevisionDefinedName", "class", "D0AF2922", "Revision", "", (), None, None),
    ("RevisionFormat", "class", "D5C4E5B1", "Revision", "", (), None, None),
    ("RevisionHeader", "class", "2120D6FF", None, "", (), None, None),
    ("RevisionInsertDelete", "class", "68020F6A", "Revision", "", (), None, None),
    ("RevisionInsertSheet", "class", "2E735401", "Revision", "", (), None, None),
    ("RevisionLog", "class", "4A0B2EB8", None, "", (), None, None),
    ("RevisionLogCollection", "class", "F4EAE682", None, "", LIST, "RevisionLog", None),
    ("RevisionMergeConflict", "class", "08E19EBC", "Revision", "", (), None, None),
    ("RevisionQueryTable", "class", "C2AEF7A1", "Revision", "", (), None, None),
    ("RevisionRenameSheet", "class", "013E24E5", "Revision", "", (), None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [("RevisionActionType", "30DFB8E5"), ("RevisionType", "0EB07B36")]
MEMBERS = {
    "RevisionActionType": [("ADD", 0), ("DELETE", 1), ("DELETE_COLUMN", 2), ("DELETE_ROW", 3), ("INSERT_COLUMN", 4),
                           ("INSERT_ROW", 5)],
    "RevisionType": [("CUSTOM_VIEW", 0), ("DEFINED_NAME", 1), ("CHANGE_CELLS", 2), ("AUTO_FORMAT", 3),
                     ("MERGE_CONFLICT", 4), ("COMMENT", 5), ("FORMAT", 6), ("INSERT_SHEET", 7), ("MOVE_CELLS", 8),
                     ("UNDO", 9), ("QUERY_TABLE", 10), ("INSERT_DELETE", 11), ("RENAME_SHEET", 12), ("UNKNOWN", 13)],
}

CATALOGUE = {
    "module": "varnox.tabrix.revisions", "namespace": "Varnox.Tabrix.Revisions",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    check_lists(CATALOGUE, classes=18, enums=2, members=20)


def test_description(api):
    check_description(api, CATALOGUE)
    assert sum(1 for c in CLASSES if c[3] == "Revision") == 12


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
