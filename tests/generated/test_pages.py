"""Page setup, filtering, sorting and globalization members beyond the plain
shapes: char arguments and results, the settable classes built on provider
types of this and of other modules, the value list on the interop
collection base, and the settings submodule's place in the package."""
import sys

import pytest
from generated_support import bridge, namespace_bridges

BRIDGES = namespace_bridges("Varnox.Tabrix")
GLOBALIZATION = bridge("GlobalizationSettings")
SETTABLE = bridge("SettableGlobalizationSettings")
SETTABLE_CHART = bridge("SettableChartGlobalizationSettings")
SETTABLE_PIVOT = bridge("SettablePivotGlobalizationSettings")
CHART_PROVIDER = bridge("Charts.ChartGlobalizationSettings")
PIVOT_PROVIDER = bridge("Settings.PivotGlobalizationSettings")
SEPARATORS = ["list_separator", "row_separator_of_formula_array", "column_separator_of_formula_array"]


@pytest.fixture
def settable(tabrix):
    return tabrix.SettableGlobalizationSettings()


@pytest.mark.parametrize("value, passed", [
    (";", "';'"),
    ("\u00e9", "'\u00e9'"),
    ("\uffff", "'\uffff'"),
])
@pytest.mark.parametrize("setter", ["set_" + name for name in SEPARATORS])
def test_a_char_argument_passes_its_utf16_unit(settable, journal, setter, value, passed):
    getattr(settable, setter)(value)
    getattr(settable, setter)(c=value)
    member = "call_000_" + "".join(w.capitalize() for w in setter.split("_"))
    assert [e.split(", ", 1)[1] for e in journal(SETTABLE + member)] == [f"c={passed})"] * 2


@pytest.mark.parametrize("value, message", [
    ("", "string must contain one UTF-16 code unit"),
    ("ab", "string must contain one UTF-16 code unit"),
    ("\U0001F600", "string must contain one UTF-16 code unit"),  # one code point, two units
    (None, "can't build Char from 'NoneType'"),
    (59, "can't build Char from 'int'"),
    (b";", "can't build Char from 'bytes'"),
])
def test_a_char_argument_is_refused_before_net_is_called(settable, journal, value, message):
    journal.clear()
    with pytest.raises(TypeError) as info:
        settable.set_list_separator(value)
    assert str(info.value) == message
    assert journal(BRIDGES) == []


@pytest.mark.parametrize("cls, bridge", [
    ("GlobalizationSettings", GLOBALIZATION),
    ("SettableGlobalizationSettings", SETTABLE),
])
@pytest.mark.parametrize("name", SEPARATORS)
def test_a_char_result_is_a_one_character_str_and_read_only(tabrix, refhost, journal, cls, bridge, name):
    settings = getattr(tabrix, cls)()
    net = "".join(w.capitalize() for w in name.split("_"))
    refhost.returns(bridge + "get_" + net, "\u00a7")
    assert getattr(settings, name) == "\u00a7"
    assert refhost.members(bridge) == [f"ctor_000_{cls}", "get_" + net]
    with pytest.raises(AttributeError):
        setattr(settings, name, ";")


@pytest.mark.parametrize("cls, inherited, base_bridge, own, own_bridge", [
    # GlobalizationSettings lives beside it in the root module.
    ("SettableGlobalizationSettings", "get_pivot_total_name", GLOBALIZATION + "call_000_GetPivotTotalName",
     "get_total_name", SETTABLE + "call_000_GetTotalName"),
    # PivotGlobalizationSettings lives in the settings submodule.
    ("SettablePivotGlobalizationSettings", "get_text_of_4_quaters", PIVOT_PROVIDER + "call_000_GetTextOf4Quaters",
     "get_text_of_total", SETTABLE_PIVOT + "call_000_GetTextOfTotal"),
])
def test_an_inherited_member_runs_on_the_base_bridge_with_the_same_handle(
        tabrix, refhost, journal, cls, inherited, base_bridge, own, own_bridge):
    settings = getattr(tabrix, cls)()
    args = (tabrix.ConsolidationFunction.SUM,) if own == "get_total_name" else ()
    getattr(settings, inherited)()
    getattr(settings, own)(*args)
    base_handle = refhost.handles("", base_bridge)
    assert len(base_handle) == 1 and base_handle == refhost.handles("", own_bridge)


@pytest.mark.parametrize("prop, settable, declared, declared_bridge", [
    ("chart_settings", "SettableChartGlobalizationSettings", "ChartGlobalizationSettings", CHART_PROVIDER),
    ("pivot_settings", "SettablePivotGlobalizationSettings", "PivotGlobalizationSettings", PIVOT_PROVIDER),
])
def test_a_provider_property_takes_the_settable_class_and_gives_back_its_declared_type(
        tabrix, refhost, journal, prop, settable, declared, declared_bridge):
    owner = tabrix.GlobalizationSettings()
    value = getattr(tabrix, settable)()
    journal.clear()
    setattr(owner, prop, value)  # a derived class: its handle without asking .NET
    assert journal(declared_bridge) == []
    back = getattr(owner, prop)
    assert type(back).__name__ == declared and not isinstance(back, getattr(tabrix, settable))
    # Another wrapper is put to the declared type's assignability test first.
    with pytest.raises(TypeError) as info:
        setattr(owner, prop, owner)
    assert str(info.value) == f"can't build {declared} value from 'varnox.tabrix.GlobalizationSettings'"
    assert refhost.members(declared_bridge) == ["btp_IsAssignable"]
    setattr(owner, prop, None)
    assert journal(GLOBALIZATION)[-1].endswith(", value=null)")


def test_the_value_list_stands_on_the_interop_collection_base(tabrix, journal):
    cls = tabrix.MultipleFilterCollection
    values = cls()
    assert isinstance(values, tabrix._bindrel._interop._ColBaseWrapper)
    # Its repr is the .NET text of the object, which the base does not give.
    assert repr(values) == "Varnox.Tabrix.MultipleFilterCollection"
    values.add("north")
    values.add(filter=None)
    added = journal(bridge("MultipleFilterCollection") + "call_000_Add")
    assert [e.split(", ", 1)[1] for e in added] == ['filter="north")', "filter=null)"]
    with pytest.raises(TypeError, match="takes no arguments|at most 0 arguments"):
        cls(1)


def test_the_settings_submodule_stands_between_saving_and_slicers(tabrix):
    import varnox.tabrix.settings as settings
    assert settings is tabrix.settings is sys.modules["varnox.tabrix.settings"]
    submodules = [name for name, value in vars(tabrix).items() if type(value) is type(sys)]
    assert submodules.index("settings") == submodules.index("saving") + 1
    assert submodules.index("slicers") == submodules.index("settings") + 1
    # The root types built on its class are readied after it.
    assert tabrix.SettablePivotGlobalizationSettings.__base__ is settings.PivotGlobalizationSettings
