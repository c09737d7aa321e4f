"""The catalogue of varnox.tabrix.externalconnections: its seven classes
(three of them kinds of ExternalConnection) and eight enumerations in the
initializer's order, their bridge classes and every enumeration member,
aliases included."""
from catalogue_check import check_description, check_module

NS = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_ExternalConnections."
CLASSES = ["ConnectionParameter", "ConnectionParameterCollection", "DBConnection", "DataModelConnection",
           "ExternalConnection", "ExternalConnectionCollection", "WebQueryConnection"]
ENUMS = ["ConnectionDataSourceType", "ConnectionParameterType", "CredentialsMethodType",
         "ExternalConnectionClassType", "HtmlFormatHandlingType", "OLEDBCommandType", "ReConnectionMethodType",
         "SqlDataType"]
CATALOGUE = {
    "module": "varnox.tabrix.externalconnections",
    "classes": CLASSES,
    "enums": ENUMS,
    "bridges": {
        "ConnectionParameter": NS + "BdrCs_Connecti_DA848F13",
        "ConnectionParameterCollection": NS + "BdrCs_Connecti_A498CB35",
        "DBConnection": NS + "BdrCs_DBConnec_853E5642",
        "DataModelConnection": NS + "BdrCs_DataMode_6CFB1606",
        "ExternalConnection": NS + "BdrCs_External_06494B91",
        "ExternalConnectionCollection": NS + "BdrCs_External_48E8B482",
        "WebQueryConnection": NS + "BdrCs_WebQuery_594B7951",
        "ConnectionDataSourceType": NS + "BdrCs_Connecti_E6F5E81A",
        "ConnectionParameterType": NS + "BdrCs_Connecti_B2B83907",
        "CredentialsMethodType": NS + "BdrCs_Credenti_2A94D728",
        "ExternalConnectionClassType": NS + "BdrCs_External_6875F9AD",
        "HtmlFormatHandlingType": NS + "BdrCs_HtmlForm_9CD77939",
        "OLEDBCommandType": NS + "BdrCs_OLEDBCom_2A59FF26",
        "ReConnectionMethodType": NS + "BdrCs_ReConnec_839D0BDE",
        "SqlDataType": NS + "BdrCs_SqlDataT_AB3BEEC9",
    },
    "members": {
        "ConnectionDataSourceType": [
            ("ODBC_BASED_SOURCE", 1), ("DAO_BASED_SOURCE", 2), ("FILE_BASED_DATA_BASE_SOURCE", 3), ("WEB_QUERY", 4),
            ("OLEDB_BASED_SOURCE", 5), ("TEXT_BASED_SOURCE", 6), ("ADO_RECORD_SET", 7), ("DSP", 8),
            ("OLEDB_DATA_MODEL", 100), ("DATA_FEED_DATA_MODEL", 101), ("WORKSHEET_DATA_MODEL", 102), ("TABLE", 102),
            ("TEXT_DATA_MODEL", 103), ("UNKNOWN", 255),
        ],
        "ConnectionParameterType": [("CELL", 0), ("PROMPT", 1), ("VALUE", 2)],
        "CredentialsMethodType": [("INTEGRATED", 0), ("NONE", 1), ("PROMPT", 2), ("STORED", 3)],
        "ExternalConnectionClassType": [("DATABASE", 0), ("WEB_QUERY", 1), ("TEXT_BASED", 2), ("DATA_MODEL", 3),
                                        ("UNKOWN", 4)],
        "HtmlFormatHandlingType": [("ALL", 0), ("NONE", 1), ("RTF", 2)],
        "OLEDBCommandType": [("NONE", 0), ("CUBE_NAME", 1), ("SQL_STATEMENT", 2), ("TABLE_NAME", 3),
                             ("DEFAULT_INFORMATION", 4), ("WEB_BASED_LIST", 5), ("TABLE_COLLECTION", 6)],
        "ReConnectionMethodType": [("REQUIRED", 1), ("ALWAYS", 2), ("NEVER", 3)],
        "SqlDataType": [
            ("SQL_UNSIGNED_OFFSET", -22), ("SQL_SIGNED_OFFSET", -20), ("SQL_GUID", -11), ("SQL_W_LONG_VARCHAR", -10),
            ("SQL_W_VARCHAR", -9), ("SQL_W_CHAR", -8), ("SQL_BIT", -7), ("SQL_TINY_INT", -6), ("SQL_BIG_INT", -5),
            ("SQL_LONG_VAR_BINARY", -4), ("SQL_VAR_BINARY", -3), ("SQL_BINARY", -2), ("SQL_LONG_VAR_CHAR", -1),
            ("SQL_UNKNOWN_TYPE", 0), ("SQL_CHAR", 1), ("SQL_NUMERIC", 2), ("SQL_DECIMAL", 3), ("SQL_INTEGER", 4),
            ("SQL_SMALL_INT", 5), ("SQL_FLOAT", 6), ("SQL_REAL", 7), ("SQL_DOUBLE", 8), ("SQL_TYPE_DATE", 9),
            ("SQL_TYPE_TIME", 10), ("SQL_TYPE_TIMESTAMP", 11), ("SQL_VAR_CHAR", 12), ("SQL_INTERVAL_YEAR", 101),
            ("SQL_INTERVAL_MONTH", 102), ("SQL_INTERVAL_DAY", 103), ("SQL_INTERVAL_HOUR", 104),
            ("SQL_INTERVAL_MINUTE", 105), ("SQL_INTERVAL_SECOND", 106), ("SQL_INTERVAL_YEAR_TO_MONTH", 107),
            ("SQL_INTERVAL_DAY_TO_HOUR", 108), ("SQL_INTERVAL_DAY_TO_MINUTE", 109),
            ("SQL_INTERVAL_DAY_TO_SECOND", 110), ("SQL_INTERVAL_HOUR_TO_MINUTE", 111),
            ("SQL_INTERVAL_HOUR_TO_SECOND", 112), ("SQL_INTERVAL_MINUTE_TO_SECOND", 113),
        ],
    },
    "bases": {"DBConnection": "ExternalConnection", "DataModelConnection": "ExternalConnection",
              "WebQueryConnection": "ExternalConnection"},
    "collections": ["ConnectionParameterCollection", "ExternalConnectionCollection"],
    "flags": [],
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
