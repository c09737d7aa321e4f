"""The type plumbing of a generated class (Workbook): which arguments reach
.NET, and what comes back."""
import pytest

from generated_support import WORKBOOK


def plumbing_calls(journal):
    return [e.split("(")[0] for e in journal(WORKBOOK) if e.startswith("btp_")]


@pytest.fixture
def font(tabrix, wrap):
    return wrap(tabrix.Font)


@pytest.mark.parametrize("method, argument", [
    ("_cast_to", 5), ("_cast_to", "wb"), ("_cast_as", None), ("_cast_as", 5),
])
def test_unsuitable_arguments_give_the_failed_cast_without_a_call(tabrix, journal, method, argument):
    result = getattr(tabrix.Workbook, method)(argument)
    assert not result.success and result.value is None
    assert plumbing_calls(journal) == []


def test_cast_to_none_asks_with_a_null_reference(tabrix, journal):
    result = tabrix.Workbook._cast_to(None)
    assert journal(WORKBOOK) == ["btp_CastTo(obj={kind=0, payload=0x0})"]
    assert result.success and result.value is None


@pytest.mark.parametrize("method", ["_cast_to", "_cast_as"])
def test_casts_of_wrappers(tabrix, journal, font, method):
    wb = tabrix.Workbook()
    cast = getattr(tabrix.Workbook, method)
    result = cast(wb)
    assert result.success and type(result.value) is tabrix.Workbook and result.value == wb
    assert not cast(font).success
    assert plumbing_calls(journal) == ["btp_" + method[1:].title().replace("_", "")] * 2


def test_is_assignable(tabrix, journal, font):
    wb = tabrix.Workbook()
    assert tabrix.Workbook._is_assignable(5) is False
    assert tabrix.Workbook._is_assignable(None) is False
    assert plumbing_calls(journal) == []
    assert tabrix.Workbook._is_assignable(wb) is True
    assert tabrix.Workbook._is_assignable(font) is False


def test_reinterpret_obj(tabrix, dotnet):
    assert type(tabrix.Workbook._reinterpret_obj(dotnet("Varnox.Tabrix.Workbook"))) is tabrix.Workbook
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        tabrix.Workbook._reinterpret_obj(dotnet("Varnox.Tabrix.Font"))
    with pytest.raises(TypeError) as info:
        tabrix.Workbook._reinterpret_obj(tabrix.Workbook())
    assert info.value.args == ("_reinterpret_obj() expects a .Net Object argument, got a "
                               "varnox.tabrix.Workbook object",)


def test_cast_from_always_fails(tabrix):
    wb = tabrix.Workbook()
    for argument in (None, wb, 5):
        result = wb._cast_from(argument)
        assert not result.success and result.value is None


def test_type_of_and_get_type_name_the_dotnet_type(tabrix, refhost):
    for net_type in (tabrix.Workbook._type_of(), tabrix.Workbook().get_type()):
        assert refhost.described_type(net_type.handle) == b"Varnox.Tabrix.Workbook"
