"""Every member of the name, comment, hyperlink, cell watch, referred area,
outline, formula settings and calculation classes reaches its bridge member
with the arguments it was given (calls synthesized from the API description)."""
import pytest

import member_journal

CLASSES = ["Name", "NameCollection", "Comment", "CommentCollection", "ThreadedComment",
           "ThreadedCommentCollection", "ThreadedCommentAuthor", "ThreadedCommentAuthorCollection",
           "Hyperlink", "HyperlinkCollection", "CellWatch", "CellWatchCollection", "ReferredArea",
           "ReferredAreaCollection", "Outline", "FormulaSettings", "FormulaParseOptions",
           "CalculationOptions", "CalculationData", "CalculationCell", "CustomFunctionDefinition",
           "CustomImplementationFactory", "AbstractCalculationEngine", "AbstractCalculationMonitor",
           "AbstractFormulaChangeMonitor", "AbstractInterruptMonitor", "InterruptMonitor",
           "SystemTimeInterruptMonitor", "ThreadInterruptMonitor"]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
