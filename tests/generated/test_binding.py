"""Binding failures of generated types, each in a fresh interpreter whose
reference host hides members: the type's own table, a table it builds on,
an enumeration's table."""
import json

import pytest

WORKBOOK_BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB"
MISSING = "-2146233069"  # COR_E_MISSINGMETHOD


def binding_text(cls, member):
    return (f"While initializing the host for the '{cls} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error={MISSING})")


def run_json(run_py, hidden, code):
    result = run_py(code, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    return json.loads(result.stdout.strip().splitlines()[-1])


PROBE = """
import json
import varnox.tabrix as t

def attempt(call):
    try:
        call()
        return None
    except TypeError as e:
        cause = e.__cause__
        return [str(e), str(cause) if cause else None, e.__context__ is cause]
"""


def test_a_missing_member_makes_the_type_unusable(run_py):
    out = run_json(run_py, f"{WORKBOOK_BRIDGE}.call_000_Close", PROBE + """
print(json.dumps({
    "create": attempt(t.Workbook), "again": attempt(t.Workbook),
    "static": attempt(t.Workbook._type_of), "cast": attempt(lambda: t.Workbook._cast_to(5)),
    "other type": attempt(t.Style._type_of),
}))
""")
    text = binding_text(WORKBOOK_BRIDGE, "call_000_Close")
    assert out["create"] == out["again"] == out["static"] == out["cast"] == [text, None, True]
    assert out["other type"] is None


def test_a_failed_disposable_table_is_chained(run_py):
    out = run_json(run_py, "Varnox.Bindrel.Interop.SiApiDisposable.btp_IsAssignable", PROBE + """
print(json.dumps({"create": attempt(t.Workbook), "again": attempt(t.Workbook)}))
""")
    cause = binding_text("Varnox.Bindrel.Interop.SiApiDisposable", "btp_IsAssignable")
    assert out["create"] == out["again"] == ["one or more refereced type is not initialized", cause, True]


def test_a_failed_enumeration_table_leaves_its_values_usable(run_py):
    bridge = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_AccessCa_5B60C0B7"
    out = run_json(run_py, f"{bridge}.btp_AsUniEnum", PROBE + """
opts = t.AccessCacheOptions
t.Workbook().start_access_cache(opts.ALL)
print(json.dumps({"type_of": attempt(opts._type_of), "member": attempt(opts.ALL.get_type),
                  "value": int(opts(3))}))
""")
    text = binding_text(bridge, "btp_AsUniEnum")
    assert out == {"type_of": [text, None, True], "member": [text, None, True], "value": 3}


@pytest.mark.parametrize("hidden, member", [
    (["ctor_000_Workbook", "get_DataModel"], "ctor_000_Workbook"),
    (["btp_IsAssignable", "get_DataModel"], "get_DataModel"),
    (["btp_IsAssignable"], "btp_IsAssignable"),
])
def test_the_text_names_the_first_missing_member_in_slot_order(run_py, hidden, member):
    out = run_json(run_py, ";".join(f"{WORKBOOK_BRIDGE}.{m}" for m in hidden), PROBE + """
print(json.dumps(attempt(t.Workbook)))
""")
    assert out == [binding_text(WORKBOOK_BRIDGE, member), None, True]
