"""The catalogue of varnox.tabrix.revisions: six classes of the revision log
and the twelve kinds of revision derived from Revision, and the two
enumerations, RevisionActionType built first."""
from catalogue_support import COLLECTION, Catalogue, check_description, check_module

CATALOGUE = Catalogue(
    module="varnox.tabrix.revisions",
    classes=[
        ("HighlightChangesOptions", "E01491D5", None, set()),
        ("Revision", "66822B09", None, set()),
        ("RevisionAutoFormat", "DA345AFA", "Revision", set()),
        ("RevisionCellChange", "A60A3DD5", "Revision", set()),
        ("RevisionCellComment", "E35EB7DF", "Revision", set()),
        ("RevisionCellMove", "8975EED0", "Revision", set()),
        ("RevisionCollection", "681CDA98", None, COLLECTION),
        ("RevisionCustomView", "C8DBEE2D", "Revision", set()),
        ("RevisionDefinedName", "D0AF2922", "Revision", set()),
        ("RevisionFormat", "D5C4E5B1", "Revision", set()),
        ("RevisionHeader", "2120D6FF", None, set()),
        ("RevisionInsertDelete", "68020F6A", "Revision", set()),
        ("RevisionInsertSheet", "2E735401", "Revision", set()),
        ("RevisionLog", "4A0B2EB8", None, set()),
        ("RevisionLogCollection", "F4EAE682", None, COLLECTION),
        ("RevisionMergeConflict", "08E19EBC", "Revision", set()),
        ("RevisionQueryTable", "C2AEF7A1", "Revision", set()),
        ("RevisionRenameSheet", "013E24E5", "Revision", set()),
    ],
    enums=[
        ("RevisionActionType", "30DFB8E5", "enum",
         [("ADD", 0), ("DELETE", 1), ("DELETE_COLUMN", 2), ("DELETE_ROW", 3), ("INSERT_COLUMN", 4),
          ("INSERT_ROW", 5)]),
        ("RevisionType", "0EB07B36", "enum",
         [("CUSTOM_VIEW", 0), ("DEFINED_NAME", 1), ("CHANGE_CELLS", 2), ("AUTO_FORMAT", 3), ("MERGE_CONFLICT", 4),
          ("COMMENT", 5), ("FORMAT", 6), ("INSERT_SHEET", 7), ("MOVE_CELLS", 8), ("UNDO", 9), ("QUERY_TABLE", 10),
          ("INSERT_DELETE", 11), ("RENAME_SHEET", 12), ("UNKNOWN", 13)]),
    ],
    counts=(18, 2, 20),
)


def test_description(api):
    check_description(api, CATALOGUE)
    assert sum(1 for e in CATALOGUE.classes if e[2] == "Revision") == 12


def test_module(tabrix):
    check_module(tabrix, CATALOGUE)
