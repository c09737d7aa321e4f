"""Every member of the worksheet, settings, designer, protection, external
link, protected range and exception classes reaches its bridge member with
the arguments it was given (calls synthesized from the API description)."""
import pytest

import member_journal

CLASSES = ["Worksheet", "Protection", "WriteProtection", "WorksheetCollection", "WorkbookSettings",
           "WorkbookDesigner", "ExternalLink", "ExternalLinkCollection", "ProtectedRange",
           "ProtectedRangeCollection", "TabrixException"]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
