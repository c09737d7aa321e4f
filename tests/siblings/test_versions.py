"""VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD of every sibling."""
import ctypes

import pytest

NAMES = ("kelvash", "durnett", "brivale", "tessorn")

ATTRS = [("VERSION", "24.5.3.0", (24, 5, 3, 0)),
         ("_BACKWARD_COMPATIBILITY_THRESHOLD", "23.1.0.0", (23, 1, 0, 0))]


@pytest.mark.parametrize("name", NAMES)
@pytest.mark.parametrize("attr, text, parts", ATTRS)
def test_default_values(sib, name, attr, text, parts):
    value = getattr(getattr(sib, name), attr)
    assert type(value).__name__ == "_ModuleVersionType"
    assert type(value).__module__ == f"varnox.{name}"
    assert (value.major, value.minor, value.patch, value.sub) == parts
    assert value.view == text and str(value) is value.view
    assert repr(value) == f"<varnox.{name}._ModuleVersionType: {text}>"


@pytest.mark.parametrize("name", NAMES)
def test_version_type(sib, name):
    module = getattr(sib, name)
    value = module.VERSION
    kind = type(value)
    assert kind is type(module._BACKWARD_COMPATIBILITY_THRESHOLD)
    assert "_ModuleVersionType" not in vars(module)
    for field in ("major", "minor", "patch", "sub", "view"):
        with pytest.raises(AttributeError, match="readonly attribute|not writable"):
            setattr(value, field, 1)
    with pytest.raises(TypeError, match="cannot create"):
        kind()
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Sub", (kind,), {})


def test_types_are_per_module(sib):
    assert len({type(getattr(sib, n).VERSION) for n in NAMES}) == len(NAMES)


@pytest.mark.parametrize("name", NAMES)
def test_record_layout(sib, name):
    """The record is module_version_layout.h: header, four int32, the view."""
    value = getattr(sib, name).VERSION
    head = object.__basicsize__
    assert type(value).__basicsize__ == head + 16 + ctypes.sizeof(ctypes.c_void_p)
    parts = (ctypes.c_int32 * 4).from_address(id(value) + head)
    view = ctypes.c_void_p.from_address(id(value) + head + 16).value
    assert tuple(parts) == (24, 5, 3, 0) and view == id(value.view)


@pytest.mark.parametrize("name", NAMES)
def test_environment_override(run_py, name):
    upper = name.upper()
    env = {f"VARNOX_STANDIN_{upper}_VERSION": "25.-1.+7.0010",
           f"VARNOX_STANDIN_{upper}_THRESHOLD": "-2147483648.2147483647.0.0"}
    run = run_py(f"""
        from varnox import {name} as m
        for v in (m.VERSION, m._BACKWARD_COMPATIBILITY_THRESHOLD):
            print(v.major, v.minor, v.patch, v.sub, v.view)
    """, env=env).check()
    assert run.stdout.splitlines() == ["25 -1 7 10 25.-1.+7.0010",
                                       "-2147483648 2147483647 0 0 -2147483648.2147483647.0.0"]


def test_other_modules_keep_defaults(run_py):
    run = run_py("""
        from varnox import kelvash, durnett
        print(kelvash.VERSION, durnett.VERSION)
    """, env={"VARNOX_STANDIN_KELVASH_VERSION": "24.5.2.9"}).check()
    assert run.stdout.split() == ["24.5.2.9", "24.5.3.0"]


@pytest.mark.parametrize("suffix", ["VERSION", "THRESHOLD"])
@pytest.mark.parametrize("text", ["24.5.3", "24.5.3.0.0", "24.5..0", "24.5.3.0.", "a.b.c.d", " 24.5.3.0",
                                  "24.5.3.2147483648", "24.5.3.-2147483649", "24.5.3.0x1", "24.5.3.-"])
def test_malformed_override(run_py, suffix, text):
    var = f"VARNOX_STANDIN_BRIVALE_{suffix}"
    run = run_py("""
        try:
            import varnox.brivale
        except ValueError as e:
            print(e)
    """, env={var: text}).check()
    assert run.stdout.strip() == f"{var}: '{text}' is not a version of four 32-bit integers separated by '.'"
