"""Names and helpers shared by the generated-type tests."""
import re

# Journal prefixes of the bridge classes the tests watch.
WORKBOOK = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB."
SHEET_TYPE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_SheetTyp_245466BC."
TABRIX_HELPER = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_TabrixHe_68546835."


def handle_of(entry, name):
    """The handle passed as argument `name` in a journal entry."""
    m = re.search(rf"\b{name}=(0x[0-9a-f]+|null)", entry)
    assert m, f"no {name} in {entry}"
    return 0 if m.group(1) == "null" else int(m.group(1), 16)
