"""Every member of the tables, slicers, external connections, query tables
and data models classes and of the root query tables reaches its bridge
member with the arguments it was given (calls synthesized from the API
description)."""
import pytest

import member_journal

CLASSES = [
    "Tables.ListColumn", "Tables.ListColumnCollection", "Tables.ListObject", "Tables.ListObjectCollection",
    "Tables.TableStyle", "Tables.TableStyleCollection", "Tables.TableStyleElement",
    "Tables.TableStyleElementCollection", "Tables.TableToRangeOptions",
    "Slicers.Slicer", "Slicers.SlicerCache", "Slicers.SlicerCacheItem", "Slicers.SlicerCacheItemCollection",
    "Slicers.SlicerCollection",
    "ExternalConnections.ConnectionParameter", "ExternalConnections.ConnectionParameterCollection",
    "ExternalConnections.ExternalConnection", "ExternalConnections.DBConnection",
    "ExternalConnections.DataModelConnection", "ExternalConnections.WebQueryConnection",
    "ExternalConnections.ExternalConnectionCollection",
    "QueryTable", "QueryTableCollection",
    "QueryTables.DataMashup", "QueryTables.PowerQueryFormula", "QueryTables.PowerQueryFormulaFunction",
    "QueryTables.PowerQueryFormulaParameter", "QueryTables.PowerQueryFormulaItem",
    "QueryTables.PowerQueryFormulaCollection", "QueryTables.PowerQueryFormulaItemCollection",
    "QueryTables.PowerQueryFormulaParameterCollection",
    "DataModels.DataModel", "DataModels.DataModelRelationship", "DataModels.DataModelRelationshipCollection",
    "DataModels.DataModelTable", "DataModels.DataModelTableCollection",
]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
