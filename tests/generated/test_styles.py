"""Styles and formatting, where they go beyond the member shapes: the two
parses of Style.set_border, the out-lists of get_two_color_gradient, the
indexer-only FormatConditionCollection, the class-level
ConditionalFormattingIcon.get_icon_image_data, byte-array results, Font as
the base of drawing.texts.TextOptions, and the zeroed colour records that
the colour getters hand to .NET."""
import re

import pytest
from generated_support import missing_argument

STYLE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Style_1CFC247A."
ICON = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Conditio_B188DE31."
DATA_BAR = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_DataBar_B20405EC."
FONT = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Font_90621FEC."
CONDITIONS = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_FormatCo_4DF6E4EF."
GRADIENT = STYLE + "call_000_GetTwoColorGradient"


@pytest.fixture
def Color():
    return pytest.importorskip("varnox.kelvash").Color


@pytest.fixture
def style(tabrix):
    return tabrix.Style()


def calls(journal, prefix):
    return [e for e in journal(prefix) if not e.startswith("btp_")]


def args_of(entry):
    """The arguments of a journal entry after the handle."""
    return re.sub(r"^\w+\(h=0x[0-9a-f]+(, )?", "(", entry)


# --- set_border: a kelvash Color first, then a TabrixColor -----------------

def test_set_border_takes_a_kelvash_color_in_the_first_overload(tabrix, style, journal, Color):
    assert style.set_border(tabrix.BorderType.TOP_BORDER, tabrix.CellBorderType.THIN,
                            Color.from_argb(0x7F102030)) is True  # the edge was set
    assert [args_of(e) for e in calls(journal, STYLE)] == [
        "(border_type=4, border_style=1, border_color=Color(0x7f102030))"]
    assert calls(journal, STYLE)[0].startswith("call_000_SetBorder(")


def test_set_border_parses_again_for_a_tabrix_color(tabrix, style, wrap, journal, refhost):
    color = wrap(tabrix.TabrixColor)
    journal.clear()
    refhost.returns(STYLE + "call_001_SetBorder", "1")
    assert style.set_border(border_type=tabrix.BorderType.LEFT_BORDER | tabrix.BorderType.TOP_BORDER,
                            border_style=tabrix.CellBorderType.DOUBLE, border_color=color) is True
    entries = calls(journal, STYLE)
    assert [e.split("(")[0] for e in entries] == ["call_001_SetBorder"]
    assert args_of(entries[0]).startswith("(border_type=5, border_style=6, border_color=0x")
    # The first parse's error was dropped: the next call starts clean.
    assert style.to_json() is None


@pytest.mark.parametrize("args, expected", [
    (("TOP", "THIN", "red"), ["can't build Color from 'str'", "can't build TabrixColor value from 'str'"]),
    ((1, "THIN", None), ["can't build BorderType value from 'int'"] * 2),
    (("TOP", 1, None), ["can't build CellBorderType value from 'int'"] * 2),
    (("TOP", "THIN"), [missing_argument("border_color", 3)] * 2),
])
def test_set_border_that_parses_for_neither_lists_both_messages(tabrix, style, journal, args, expected):
    names = {"TOP": tabrix.BorderType.TOP_BORDER, "THIN": tabrix.CellBorderType.THIN}
    with pytest.raises(TypeError) as info:
        style.set_border(*[names.get(a, a) if isinstance(a, str) and a.isupper() else a for a in args])
    assert info.value.args == (expected,)
    assert calls(journal, STYLE) == []


def test_set_border_with_none_as_colour_is_the_first_overload_refused_then_a_null_tabrix_color(tabrix, style,
                                                                                                journal):
    style.set_border(tabrix.BorderType.NONE, tabrix.CellBorderType.NONE, None)
    assert [args_of(e) for e in calls(journal, STYLE)] == ["(border_type=0, border_style=0, border_color=null)"]


def test_a_net_failure_of_the_first_overload_is_final(tabrix, style, journal, refhost, Color):
    refhost.throw(STYLE + "call_000_SetBorder", "System.ArgumentException", "bad border")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): bad border$"):
        style.set_border(tabrix.BorderType.TOP_BORDER, tabrix.CellBorderType.THIN, Color())
    assert [e.split("(")[0] for e in calls(journal, STYLE)] == ["call_000_SetBorder"]


def test_a_net_failure_of_the_assignability_question_is_not_masked(tabrix, style, wrap, refhost, journal):
    font = wrap(tabrix.Font)  # another class's wrapper: .NET is asked whether it is a Style
    refhost.throw(STYLE + "btp_IsAssignable", "System.InvalidOperationException", "no answer")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): no answer$"):
        style.copy(font)
    assert "call_000_Copy" not in [e.split("(")[0] for e in calls(journal, STYLE)]


# --- get_two_color_gradient: four out-lists ---------------------------------

SCRIPTED_OUTS = "| out color1=0xff010203 | out color2=0x80405060 | out gradient_style_type=2 | out variant=3"


def test_empty_lists_each_receive_one_value(tabrix, style, refhost, journal, Color):
    refhost.returns(GRADIENT, SCRIPTED_OUTS)
    lists = [[], [], [], []]
    assert style.get_two_color_gradient(*lists) is None
    c1, c2, kind, variant = (lst[0] for lst in lists)
    assert [len(lst) for lst in lists] == [1, 1, 1, 1]
    assert (type(c1), c1.to_argb(), c2.to_argb()) == (Color, 0xFF010203, 0x80405060)
    assert kind is tabrix.drawing.GradientStyleType(2) and type(variant) is int and variant == 3
    # Empty lists pass the initial values: empty colours, 0 and 0.
    assert [args_of(e) for e in calls(journal, STYLE)] == [
        "(color1=Color(), color2=Color(), gradient_style_type=0, variant=0)"]


def test_a_first_item_is_the_value_passed_in_and_is_replaced(tabrix, style, refhost, journal, Color):
    refhost.returns(GRADIENT, SCRIPTED_OUTS)
    kind = tabrix.drawing.GradientStyleType(1)
    lists = [[Color.from_argb(0x11223344), "kept"], [None], [kind, "kept", "too"], [7]]
    style.get_two_color_gradient(color1=lists[0], color2=lists[1], gradient_style_type=lists[2], variant=lists[3])
    assert [args_of(e) for e in calls(journal, STYLE)] == [
        f"(color1=Color(0x11223344), color2=Color(), gradient_style_type={int(kind)}, variant=7)"]
    assert [len(lst) for lst in lists] == [2, 1, 3, 1]
    assert lists[0][1] == "kept" and lists[2][1:] == ["kept", "too"] and lists[3] == [3]


class ListOfColors(list):
    pass


@pytest.mark.parametrize("position", range(4))
@pytest.mark.parametrize("value, name", [((), "tuple"), (ListOfColors(), "ListOfColors"), (None, "NoneType")])
def test_anything_but_a_list_is_refused_before_net_is_called(style, journal, position, value, name):
    args = [[], [], [], []]
    args[position] = value
    with pytest.raises(TypeError, match=rf"^argument should be empty list or list contains default value, "
                                        rf"not '{name}'$"):
        style.get_two_color_gradient(*args)
    assert calls(journal, STYLE) == []


def test_a_default_value_of_the_wrong_kind_is_refused_by_its_converter(style, journal):
    with pytest.raises(TypeError, match=r"^can't build GradientStyleType value from 'int'$"):
        style.get_two_color_gradient([], [], [1], [])
    with pytest.raises(TypeError):
        style.get_two_color_gradient([], [], [])
    assert calls(journal, STYLE) == []


@pytest.mark.parametrize("script, error", [
    (SCRIPTED_OUTS + " | throw System.InvalidOperationException: no gradient", RuntimeError),
    ("| out color1=0xff010203 | out gradient_style_type=99", ValueError),  # no such member
])
def test_a_failure_leaves_every_list_as_it_was(style, refhost, Color, script, error):
    refhost.returns(GRADIENT, script)
    lists = [[], [Color.from_argb(5)], [], [1, 2]]
    before = [list(lst) for lst in lists]
    with pytest.raises(error):
        style.get_two_color_gradient(*lists)
    assert lists == before


# --- FormatConditionCollection: an item slot and nothing else ---------------

@pytest.fixture
def conditions(tabrix, wrap):
    return wrap(tabrix.FormatConditionCollection)


def test_format_conditions_are_indexed_and_counted_apart(conditions, refhost, journal):
    refhost.returns(CONDITIONS + "get_Count", "2")
    assert conditions.count == 2
    with pytest.raises(TypeError):
        len(conditions)
    with pytest.raises(IndexError, match="^list index out of range$"):
        conditions[-1]  # reaches .NET as it is: there is no length to count from
    with pytest.raises(OverflowError, match=r"^the index \(2147483648\) is out of the INT32 range$"):
        conditions[2 ** 31]
    indices = [e.split("index=")[1].rstrip(")") for e in journal(CONDITIONS) if e.startswith("btp_SqGetItem(")]
    assert indices == ["-1"]


def test_iterating_format_conditions_ends_at_the_first_index_out_of_range(tabrix, conditions, refhost):
    refhost.returns(CONDITIONS + "btp_SqGetItem", "null,null,null")
    assert list(conditions) == [None, None, None]


# --- byte arrays and the class-level icon image -----------------------------

def test_icon_image_data_is_asked_of_the_class_without_a_handle(tabrix, refhost, journal, wrap):
    refhost.returns(ICON + "call_000_GetIconImageData", "PNG")
    Icon = tabrix.ConditionalFormattingIcon
    data = Icon.get_icon_image_data(tabrix.IconSetType.ARROWS3, 0)
    assert type(data) is bytearray and data == bytearray(b"PNG")
    icon = wrap(Icon)
    journal.clear()
    icon.get_icon_image_data(index=4, type=tabrix.IconSetType.NONE)
    assert calls(journal, ICON) == ["call_000_GetIconImageData(type=20, index=4)"]
    with pytest.raises(TypeError, match=r"^can't build IconSetType value from 'int'$"):
        Icon.get_icon_image_data(0, 0)


@pytest.mark.parametrize("cls, member, read", [
    ("ConditionalFormattingIcon", ICON + "get_ImageData", lambda obj: obj.image_data),
    ("ConditionalFormattingIcon", ICON + "call_000_GetImageData", lambda obj: obj.get_image_data(None)),
    ("DataBar", DATA_BAR + "call_000_ToImage", lambda obj: obj.to_image(cell=None, img_opts=None)),
])
def test_byte_array_results_are_bytearrays(tabrix, wrap, refhost, cls, member, read):
    obj = wrap(getattr(tabrix, cls))
    refhost.returns(member, "GIF89a")
    assert (lambda data: (type(data), bytes(data)))(read(obj)) == (bytearray, b"GIF89a")


# --- Font, the base of TextOptions -----------------------------------------

def test_a_text_options_object_is_a_font_without_asking_net(tabrix, wrap, journal):
    TextOptions = tabrix.drawing.texts.TextOptions
    font, options = wrap(tabrix.Font), wrap(TextOptions, "Varnox.Tabrix.Drawing.Texts.TextOptions")
    journal.clear()
    font.equals(options)
    options.is_bold = True  # Font's own member, on the derived object's handle
    entries = calls(journal, FONT)
    assert [e.split("(")[0] for e in entries] == ["call_000_Equals", "set_IsBold"]
    assert not any("btp_IsAssignable" in e for e in journal(""))


# --- colour getters hand .NET a zeroed record -------------------------------

@pytest.mark.parametrize("type_name, prop", [("Font", "color"), ("Border", "color"),
                                             ("BorderCollection", "diagonal_color"), ("Style", "background_color")])
def test_colour_getters_zero_the_record_they_hand_to_net(api, type_name, prop):
    import emit_module  # tools/bindgen, on the path since the conftest imported generated_support
    source = emit_module.outputs(api)[f"type_Varnox_Tabrix_{type_name}.cpp"]
    body = source.split(f"PyObject* {type_name}_prop_get_{prop}(PyObject* self, void*) {{\n")[1]
    record, call = body.splitlines()[:2]
    assert record.strip() == "uint8_t r[8] = {};" and call.strip().endswith("(wrapper_handle(self), r);")


# --- 32-bit values and strict kinds on this platform's 64-bit long ----------

@pytest.mark.parametrize("cls, prop, value, error", [
    ("Style", "background_argb_color", 0xFF000000, OverflowError),  # only the signed form fits
    ("Font", "argb_color", 2 ** 31, OverflowError),
    ("Top10", "rank", 2 ** 31, OverflowError),
    ("Top10", "rank", True, TypeError),
    ("Style", "is_locked", 1, TypeError),
    ("Font", "double_size", 12, TypeError),
    ("Font", "size", 12.0, TypeError),
    ("Validation", "type", 3, TypeError),
    ("FormatCondition", "type", "TOP10|DATA_BAR", TypeError),  # an IntEnum's | is a plain int
])
def test_refused_values_reach_no_delegate(tabrix, wrap, journal, cls, prop, value, error):
    obj = wrap(getattr(tabrix, cls))
    if value == "TOP10|DATA_BAR":
        value = tabrix.FormatConditionType.TOP10 | tabrix.FormatConditionType.DATA_BAR
    journal.clear()
    with pytest.raises(error):
        setattr(obj, prop, value)
    assert [e for e in journal("") if ".set_" in e] == []


def test_signed_colours_and_flag_unions_cross_as_their_32_bits(tabrix, style, journal):
    style.background_argb_color = -16777216
    style.is_modified(tabrix.StyleModifyFlag.FONT_SIZE | tabrix.StyleModifyFlag.FONT_NAME)
    with pytest.raises(OverflowError):
        style.is_modified(tabrix.StyleModifyFlag(1 << 40))
    assert [args_of(e) for e in calls(journal, STYLE)] == ["(value=-16777216)", "(modify_flag=3)"]


def test_a_constructor_that_fails_in_net_keeps_no_handle(tabrix, refhost):
    refhost.throw("BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Top10_792FD34F.ctor_000_Top10")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): scripted$"):
        tabrix.Top10()
