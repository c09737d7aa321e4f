"""Names and helpers shared by the generated-type tests, and the API
description they are generated from, loaded once per process."""
import functools
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# The generator's modules (apidesc, naming) read the description as the
# build does; the folder joins sys.path once, so that no call grows it.
BINDGEN = str(ROOT / "tools" / "bindgen")
if BINDGEN not in sys.path:
    sys.path.insert(0, BINDGEN)

import apidesc  # noqa: E402 (from tools/bindgen, on the path above)
import naming  # noqa: E402


@functools.lru_cache(maxsize=None)
def description():
    return apidesc.load(str(ROOT / "api"))


def bridge(type_name):
    """The journal prefix ("<bridge class>.") of a described type, by its
    .NET name, bare when unique or qualified below Varnox.Tabrix."""
    return naming.bridge_class(description().type(type_name)) + "."


def namespace_bridges(namespace):
    """The journal prefix the bridge classes of a namespace share, by its
    name ("Varnox.Tabrix.Drawing")."""
    t = next(t for t in description().types if t.namespace == namespace)
    return naming.bridge_class(t).rsplit(".", 1)[0] + "."


# Journal prefixes of the bridge classes the tests watch.
WORKBOOK = bridge("Workbook")
SHEET_TYPE = bridge("SheetType")
TABRIX_HELPER = bridge("TabrixHelper")


def handle_of(entry, name):
    """The handle passed as argument `name` in a journal entry."""
    m = re.search(rf"\b{name}=(0x[0-9a-f]+|null)", entry)
    assert m, f"no {name} in {entry}"
    return 0 if m.group(1) == "null" else int(m.group(1), 16)


# The interpreter's messages for the arguments its parsing of a call refuses
# (PyArg_ParseTupleAndKeywords), as each version words them: 3.7 worded
# anew a required argument left out, and too many given by keyword only.
def missing_argument(name, position, function="function"):
    if sys.version_info >= (3, 7):
        return f"{function} missing required argument '{name}' (pos {position})"
    return f"Required argument '{name}' (pos {position}) not found"


def too_many_keywords(most, given, function="function"):
    words = ("keyword " if sys.version_info >= (3, 7) else "") + ("argument" if most == 1 else "arguments")
    return f"{function} takes at most {most} {words} ({given} given)"
