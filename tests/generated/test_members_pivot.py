"""Every member of the pivot table and timeline classes reaches its bridge
member with the arguments it was given (calls synthesized from the API
description)."""
import pytest

import member_journal


def classes(module, namespace):
    return [f"{namespace}.{t.name}" for t in member_journal.description().module_types(module) if not t.is_enum]


@pytest.mark.parametrize("case", member_journal.params(classes("varnox.tabrix.pivot", "Pivot")
                                                       + classes("varnox.tabrix.timelines", "Timelines")))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
