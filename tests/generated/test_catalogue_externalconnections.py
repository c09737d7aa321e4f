"""The catalogue of varnox.tabrix.externalconnections: its seven classes
(three of them kinds of ExternalConnection) and eight enumerations in the
initializer's order, their bridge classes and every enumeration member,
aliases included."""
from catalogue_check import check_description, check_module

LIST = ("_IterableWrapper", "_IColWrapper")

# In the initializer's readying and registration order:
# (name, kind, bridge hash, base, markers, interface sets, element, indexer).
CLASSES = [
    ("ConnectionParameter", "class", "DA848F13", None, "", (), None, None),
    ("ConnectionParameterCollection", "class", "A498CB35", None, "", LIST, "ConnectionParameter", None),
    ("DBConnection", "class", "853E5642", "ExternalConnection", "", (), None, None),
    ("DataModelConnection", "class", "6CFB1606", "ExternalConnection", "", (), None, None),
    ("ExternalConnection", "class", "06494B91", None, "", (), None, None),
    ("ExternalConnectionCollection", "class", "48E8B482", None, "", LIST, "ExternalConnection", None),
    ("WebQueryConnection", "class", "594B7951", "ExternalConnection", "", (), None, None),
]
# In the initializer's build order, with their bridge hashes.
ENUMS = [
    ("ConnectionDataSourceType", "E6F5E81A"), ("ConnectionParameterType", "B2B83907"),
    ("CredentialsMethodType", "2A94D728"), ("ExternalConnectionClassType", "6875F9AD"),
    ("HtmlFormatHandlingType", "9CD77939"), ("OLEDBCommandType", "2A59FF26"),
    ("ReConnectionMethodType", "839D0BDE"), ("SqlDataType", "AB3BEEC9"),
]
MEMBERS = {
    "ConnectionDataSourceType": [("ODBC_BASED_SOURCE", 1), ("DAO_BASED_SOURCE", 2),
                                 ("FILE_BASED_DATA_BASE_SOURCE", 3), ("WEB_QUERY", 4), ("OLEDB_BASED_SOURCE", 5),
                                 ("TEXT_BASED_SOURCE", 6), ("ADO_RECORD_SET", 7), ("DSP", 8),
                                 ("OLEDB_DATA_MODEL", 100), ("DATA_FEED_DATA_MODEL", 101),
                                 ("WORKSHEET_DATA_MODEL", 102), ("TABLE", 102), ("TEXT_DATA_MODEL", 103),
                                 ("UNKNOWN", 255)],
    "ConnectionParameterType": [("CELL", 0), ("PROMPT", 1), ("VALUE", 2)],
    "CredentialsMethodType": [("INTEGRATED", 0), ("NONE", 1), ("PROMPT", 2), ("STORED", 3)],
    "ExternalConnectionClassType": [("DATABASE", 0), ("WEB_QUERY", 1), ("TEXT_BASED", 2), ("DATA_MODEL", 3),
                                    ("UNKOWN", 4)],
    "HtmlFormatHandlingType": [("ALL", 0), ("NONE", 1), ("RTF", 2)],
    "OLEDBCommandType": [("NONE", 0), ("CUBE_NAME", 1), ("SQL_STATEMENT", 2), ("TABLE_NAME", 3),
                         ("DEFAULT_INFORMATION", 4), ("WEB_BASED_LIST", 5), ("TABLE_COLLECTION", 6)],
    "ReConnectionMethodType": [("REQUIRED", 1), ("ALWAYS", 2), ("NEVER", 3)],
    "SqlDataType": [("SQL_UNSIGNED_OFFSET", -22), ("SQL_SIGNED_OFFSET", -20), ("SQL_GUID", -11),
                    ("SQL_W_LONG_VARCHAR", -10), ("SQL_W_VARCHAR", -9), ("SQL_W_CHAR", -8), ("SQL_BIT", -7),
                    ("SQL_TINY_INT", -6), ("SQL_BIG_INT", -5), ("SQL_LONG_VAR_BINARY", -4), ("SQL_VAR_BINARY", -3),
                    ("SQL_BINARY", -2), ("SQL_LONG_VAR_CHAR", -1), ("SQL_UNKNOWN_TYPE", 0), ("SQL_CHAR", 1),
                    ("SQL_NUMERIC", 2), ("SQL_DECIMAL", 3), ("SQL_INTEGER", 4), ("SQL_SMALL_INT", 5),
                    ("SQL_FLOAT", 6), ("SQL_REAL", 7), ("SQL_DOUBLE", 8), ("SQL_TYPE_DATE", 9),
                    ("SQL_TYPE_TIME", 10), ("SQL_TYPE_TIMESTAMP", 11), ("SQL_VAR_CHAR", 12),
                    ("SQL_INTERVAL_YEAR", 101), ("SQL_INTERVAL_MONTH", 102), ("SQL_INTERVAL_DAY", 103),
                    ("SQL_INTERVAL_HOUR", 104), ("SQL_INTERVAL_MINUTE", 105), ("SQL_INTERVAL_SECOND", 106),
                    ("SQL_INTERVAL_YEAR_TO_MONTH", 107), ("SQL_INTERVAL_DAY_TO_HOUR", 108),
                    ("SQL_INTERVAL_DAY_TO_MINUTE", 109), ("SQL_INTERVAL_DAY_TO_SECOND", 110),
                    ("SQL_INTERVAL_HOUR_TO_MINUTE", 111), ("SQL_INTERVAL_HOUR_TO_SECOND", 112),
                    ("SQL_INTERVAL_MINUTE_TO_SECOND", 113)],
}

CATALOGUE = {
    "module": "varnox.tabrix.externalconnections", "namespace": "Varnox.Tabrix.ExternalConnections",
    "classes": CLASSES, "enums": ENUMS, "members": MEMBERS, "flags": set(),
}


def test_the_counts_are_those_of_the_module():
    assert len(CLASSES) == 7 and len(ENUMS) == 8
    members = CATALOGUE["members"]
    assert len(members["SqlDataType"]) == 39 and len(members["ConnectionParameterType"]) == 3
    # fourteen names, thirteen distinct members
    assert len(members["ConnectionDataSourceType"]) == 14
    assert len({value for _, value in members["ConnectionDataSourceType"]}) == 13


def test_the_description_holds_the_catalogue(api):
    check_description(api, CATALOGUE)
    assert api.orders[CATALOGUE["module"]].interop == ["_IterableWrapper", "_IColWrapper"]


def test_the_module_holds_the_catalogue(tabrix):
    check_module(tabrix, CATALOGUE)


def test_the_alias_and_the_missing_values(tabrix):
    ec = tabrix.externalconnections
    assert ec.ConnectionDataSourceType.TABLE is ec.ConnectionDataSourceType.WORKSHEET_DATA_MODEL
    assert ec.ConnectionDataSourceType(102).name == "WORKSHEET_DATA_MODEL"
    assert "UNKNOWN" not in ec.ExternalConnectionClassType.__members__
    for cls, value in [(ec.ReConnectionMethodType, 0), (ec.SqlDataType, -21), (ec.SqlDataType, 13)]:
        try:
            cls(value)
        except ValueError:
            continue
        raise AssertionError(f"{cls.__name__}({value}) has a member")
