"""Workbook through the generated shapes: which bridge member each call
reaches with which arguments (the journal), the overload chain and its error
lists, the strict converters, properties, disposal, and what crosses back."""
import io
import re

import pytest

from generated_support import WORKBOOK, handle_of, missing_argument


@pytest.fixture
def wb(tabrix):
    return tabrix.Workbook()


@pytest.fixture
def load_options(tabrix, wrap):
    return wrap(tabrix.LoadOptions)


def calls(journal):
    """The Workbook members reached, with their arguments minus the handle."""
    out = []
    for entry in journal(WORKBOOK):
        name, _, args = entry.partition("(")
        args = args[:-1]
        if args.startswith("h="):
            args = args.partition(", ")[2]
        out.append(f"{name}({args})")
    return out


@pytest.fixture
def marshalling_only(refhost):
    """The file constructors and save overloads answer as scripted, without
    opening or writing the files the tests name."""
    for ctor in range(2, 6):
        refhost.returns(WORKBOOK + f"ctor_00{ctor}_Workbook", "new")
    for save in range(5):
        refhost.returns(WORKBOOK + f"call_00{save}_Save", "0")


@pytest.mark.parametrize("make, expected", [
    (lambda t, lo: t.Workbook(), "ctor_000_Workbook()"),
    (lambda t, lo: t.Workbook(t.FileFormatType.XLSX), "ctor_001_Workbook(file_format_type=6)"),
    (lambda t, lo: t.Workbook("book.xlsx"), 'ctor_002_Workbook(file="book.xlsx")'),
    (lambda t, lo: t.Workbook(None), "ctor_002_Workbook(file=null)"),
    (lambda t, lo: t.Workbook(io.BytesIO()), "ctor_003_Workbook(stream=<python object>)"),
    (lambda t, lo: t.Workbook(stream=io.BytesIO()), "ctor_003_Workbook(stream=<python object>)"),
    (lambda t, lo: t.Workbook("b.xlsx", lo), 'ctor_004_Workbook(file="b.xlsx", load_options=LO)'),
    (lambda t, lo: t.Workbook(load_options=lo, file="b.xlsx"), 'ctor_004_Workbook(file="b.xlsx", load_options=LO)'),
    (lambda t, lo: t.Workbook(io.BufferedReader(io.BytesIO()), lo),
     "ctor_005_Workbook(stream=<python object>, load_options=LO)"),
])
def test_constructor_overload_by_argument_kind(tabrix, load_options, journal, marshalling_only, make, expected):
    lo = hex(_handle(load_options, journal))
    journal.clear()
    workbook = make(tabrix, load_options)
    assert calls(journal) == [expected.replace("LO", lo)]
    assert isinstance(workbook, tabrix.Workbook)


def _handle(wrapper, journal):
    """A wrapper's handle, as the journal shows it (get_type passes it)."""
    wrapper.get_type()
    return handle_of(journal("Varnox.Bindrel.Interop.ObjectHost.GetObjType")[-1], "h")


def test_constructor_error_list_has_one_entry_per_overload(tabrix, journal):
    with pytest.raises(TypeError) as info:
        tabrix.Workbook(5)
    assert info.value.args == ([
        "function takes at most 0 arguments (1 given)",
        "can't build FileFormatType value from 'int'",
        "can't build String from 'int'",
        "can't build Stream from 'int'",
        "can't build String from 'int'",
        "can't build Stream from 'int'",
    ],)
    assert calls(journal) == []


@pytest.mark.parametrize("args, expected", [
    (("a.xlsx", "SaveFormat.XLSX"), 'call_000_Save(file_name="a.xlsx", save_format=6)'),
    (("a.xlsx",), 'call_001_Save(file_name="a.xlsx")'),
    ((None,), "call_001_Save(file_name=null)"),
    (("a.xlsx", "OPTIONS"), 'call_002_Save(file_name="a.xlsx", save_options=OPT)'),
    (("STREAM", "SaveFormat.PDF"), "call_003_Save(stream=<python object>, save_format=13)"),
    (("STREAM", "OPTIONS"), "call_004_Save(stream=<python object>, save_options=OPT)"),
])
def test_save_overload_by_argument_kind(tabrix, wb, wrap, journal, marshalling_only, args, expected):
    options = wrap(tabrix.SaveOptions)
    values = {"SaveFormat.XLSX": tabrix.SaveFormat.XLSX, "SaveFormat.PDF": tabrix.SaveFormat.PDF,
              "OPTIONS": options, "STREAM": io.BytesIO()}
    opt = hex(_handle(options, journal))
    journal.clear()
    wb.save(*[values.get(a, a) if isinstance(a, str) else a for a in args])
    assert calls(journal) == [expected.replace("OPT", opt)]


def test_save_error_list(wb, journal):
    with pytest.raises(TypeError) as info:
        wb.save(3.5)
    assert info.value.args == (["can't build String from 'float'"] * 3 + ["can't build Stream from 'float'"] * 2,)
    assert calls(journal) == []


@pytest.mark.parametrize("args, expected", [
    (("p", "v"), 'call_000_Replace(place_holder="p", new_value="v")'),
    (("p", 7), 'call_001_Replace(place_holder="p", new_value=7)'),
    (("p", 2.5), 'call_002_Replace(place_holder="p", new_value=2.5)'),
    ((True, 5), "call_006_Replace(bool_value=True, new_value=5)"),
    ((False, "x"), 'call_006_Replace(bool_value=False, new_value="x")'),
    ((5, None), "call_007_Replace(int_value=5, new_value=None)"),
    ((5, 1.5), "call_007_Replace(int_value=5, new_value=1.5)"),
    (("p", None), 'call_000_Replace(place_holder="p", new_value=null)'),
])
def test_replace_overload_by_argument_kind(wb, journal, args, expected):
    assert wb.replace(*args) == 0
    assert calls(journal) == [expected]


def test_replace_with_options_reaches_the_last_overload(tabrix, wb, wrap, journal):
    options = wrap(tabrix.ReplaceOptions)
    wb.replace("p", "v", options)
    assert [c.split("(")[0] for c in calls(journal)] == ["call_008_Replace"]


def test_replace_error_list_keeps_every_overload_error(wb):
    with pytest.raises(TypeError) as info:
        wb.replace("p", 2 ** 40)
    errors = info.value.args[0]
    assert len(errors) == 9
    # The range error of the int32 overload moved the chain on like the others.
    assert errors[1] == "Python int too large to convert to C long"
    assert errors[2] == "numeric argument expected, got 'int'"


def test_replace_result_is_the_int32_net_returns(refhost, wb):
    refhost.returns(WORKBOOK + "call_001_Replace", "-12")
    assert wb.replace("p", 3) == -12


@pytest.mark.parametrize("call, message", [
    (lambda wb: wb.parse_formulas(1), "can't build bool from 'int'"),
    (lambda wb: wb.start_access_cache(3), "can't build AccessCacheOptions value from 'int'"),
    (lambda wb: wb.protect(0, "pw"), "can't build ProtectionType value from 'int'"),
    (lambda wb: wb.combine(5), "can't build Workbook value from 'int'"),
    (lambda wb: wb.merge_named_styles("book"), "can't build Workbook value from 'str'"),
    (lambda wb: wb.get_style_in_pool(True), "integer argument expected, got 'bool'"),
    (lambda wb: wb.get_named_style(1), "can't build String from 'int'"),
    (lambda wb: wb.change_palette(0xFF0000, 1), "can't build Color from 'int'"),
    (lambda wb: wb.create_builtin_style(wb), "can't build BuiltinStyleType value from 'varnox.tabrix.Workbook'"),
    (lambda wb: wb.update_linked_data_source(5), "can't build Array value from 'int'"),
])
def test_single_overloads_raise_the_converter_error_itself(wb, journal, call, message):
    with pytest.raises(TypeError) as info:
        call(wb)
    assert info.value.args == (message,)
    assert calls(journal) == []


def test_argument_count_errors_are_the_interpreter_s(wb):
    with pytest.raises(TypeError, match="takes no arguments"):
        wb.close(1)
    with pytest.raises(TypeError, match=re.escape(missing_argument("ignore_error", 1))):
        wb.parse_formulas()


def test_workbook_arguments_pass_their_handle(tabrix, wb, journal):
    other = tabrix.Workbook()
    journal.clear()
    wb.combine(other)
    wb.copy(other)
    wb.copy(None)
    entries = calls(journal)
    assert [e.split("(")[0] for e in entries] == ["call_000_Combine", "call_001_Copy", "call_001_Copy"]
    assert handle_of(entries[0], "second_workbook") == handle_of(entries[1], "source") != 0
    assert entries[2] == "call_001_Copy(source=null)"


def test_a_foreign_wrapper_is_asked_for_assignability(tabrix, wb, wrap, journal):
    font = wrap(tabrix.Font)
    journal.clear()
    with pytest.raises(TypeError) as info:
        wb.copy_theme(font)
    assert info.value.args == ("can't build Workbook value from 'varnox.tabrix.Font'",)
    assert [e.split("(")[0] for e in journal(WORKBOOK)] == ["btp_IsAssignable"]
    # An object of the class itself reaches the member.
    journal.clear()
    wb.copy_theme(wrap(tabrix.Workbook))
    assert [c.split("(")[0] for c in calls(journal)] == ["btp_ReInterpretObj", "call_000_CopyTheme"]


def test_flag_values_cross_as_their_32_bit_value(tabrix, wb, journal):
    opts = tabrix.AccessCacheOptions
    wb.start_access_cache(opts.GET_FORMULA | opts.SET_FORMULA)
    wb.close_access_cache(opts.ALL)
    assert calls(journal) == ["call_000_StartAccessCache(opts=6291456)", "call_000_CloseAccessCache(opts=-1)"]


def test_colors_cross_as_records(tabrix, refhost, wb, journal):
    Color = pytest.importorskip("varnox.kelvash").Color
    wb.change_palette(Color.from_argb(0x7F102030), 4)
    assert calls(journal) == ["call_000_ChangePalette(color=Color(0x7f102030), index=4)"]
    refhost.returns(WORKBOOK + "call_000_GetMatchingColor", "0xff112233")
    assert wb.get_matching_color(Color.from_argb(1)).to_argb() == 0xFF112233


def test_array_arguments_take_lists_and_sized_sequences(tabrix, wb, journal):
    wb.custom_theme("t", [])
    wb.update_linked_data_source(())
    wb.update_linked_data_source(None)
    assert calls(journal) == ['call_000_CustomTheme(theme_name="t", colors=[])',
                              "call_000_UpdateLinkedDataSource(external_workbooks=[])",
                              "call_000_UpdateLinkedDataSource(external_workbooks=null)"]


def test_list_elements_are_read_during_the_call(tabrix, wb, journal):
    wb.replace("p", ["a", "b"], True)
    wb.replace("p", ("c",), False)
    assert calls(journal) == ['call_003_Replace(place_holder="p", new_values=["a", "b"], is_vertical=True)',
                              'call_003_Replace(place_holder="p", new_values=["c"], is_vertical=False)']


@pytest.mark.parametrize("net_type, member", [
    ("System.String[]", "call_003_Replace"),
    ("System.Int32[]", "call_004_Replace"),
    ("System.Double[]", "call_005_Replace"),
])
def test_an_array_wrapper_reaches_the_overload_of_its_element_type(tabrix, wb, dotnet, journal, net_type, member):
    # An array wrapper is a sequence too: one that .NET does not accept as a
    # str[] must not be handed to the str[] overload for .NET to read.
    array = tabrix._bindrel._interop._ArrayWrapper._reinterpret_obj(dotnet(net_type))
    journal.clear()
    wb.replace("p", array, True)
    entry, = calls(journal)
    assert entry.startswith(f'{member}(place_holder="p", new_values=0x') and entry.endswith(", is_vertical=True)")


def test_an_array_wrapper_of_another_element_type_fits_no_overload(tabrix, wb, dotnet, journal):
    colors = tabrix._bindrel._interop._ArrayWrapper._reinterpret_obj(dotnet("System.Drawing.Color[]"))
    journal.clear()
    with pytest.raises(TypeError) as info:
        wb.replace("p", colors, True)
    errors = info.value.args[0]
    assert errors[3:6] == ["can't build Array value from 'varnox.tabrix._bindrel._interop._ArrayWrapper'"] * 3
    assert calls(journal) == []


def test_a_list_of_integers_takes_the_str_array_overload_and_fails_inside(wb, journal):
    with pytest.raises(RuntimeError, match="Proxy error"):
        wb.replace("p", [1, 2], True)
    assert [c.split("(")[0] for c in calls(journal)] == ["call_003_Replace"]


# Properties.

def test_a_property_keeps_what_was_set(wb, journal):
    assert wb.file_name is None
    wb.file_name = "book.xlsx"
    assert wb.file_name == "book.xlsx"
    assert calls(journal) == ["get_FileName()", 'set_FileName(value="book.xlsx")', "get_FileName()"]


def test_deleting_a_property_is_refused_and_changes_nothing(wb, journal):
    wb.file_name = "keep.xlsx"
    journal.clear()
    with pytest.raises(TypeError) as info:
        del wb.file_name
    assert str(info.value) == "cannot delete the property 'file_name' of 'varnox.tabrix.Workbook' objects"
    assert calls(journal) == []
    assert wb.file_name == "keep.xlsx"


def test_read_only_properties_refuse_assignment(wb):
    with pytest.raises(AttributeError, match="not writable"):
        wb.theme = "office"


@pytest.mark.parametrize("name, value, message", [
    ("file_format", 6, "can't build FileFormatType value from 'int'"),
    ("file_format", "SheetType.CHART", "can't build FileFormatType value from 'SheetType'"),
    ("file_name", 5, "can't build String from 'int'"),
    ("default_style", "wb", "can't build Style value from 'varnox.tabrix.Workbook'"),
])
def test_setters_convert_strictly(tabrix, wb, journal, name, value, message):
    value = {"SheetType.CHART": tabrix.SheetType.CHART, "wb": wb}.get(value, value)
    with pytest.raises(TypeError) as info:
        setattr(wb, name, value)
    assert info.value.args == (message,)
    assert [c for c in calls(journal) if c.startswith("set_")] == []


def test_enumeration_property_starts_at_its_first_member(tabrix, wrap):
    wb = wrap(tabrix.Workbook)  # not made by a constructor, which sets XLSX
    assert wb.file_format is tabrix.FileFormatType.CSV
    wb.file_format = tabrix.FileFormatType.XLSB
    assert wb.file_format is tabrix.FileFormatType.XLSB


def test_an_unknown_enumeration_value_raises_the_class_error(tabrix, refhost, wb):
    refhost.returns(WORKBOOK + "get_FileFormat", "999")
    with pytest.raises(ValueError, match="999"):
        wb.file_format


def test_class_properties_accept_none_and_return_none_for_null(tabrix, refhost, wb, wrap, journal):
    assert wb.interrupt_monitor is None  # an abstract class: no child of its own
    refhost.returns(WORKBOOK + "get_DataSorter", "null")
    assert wb.data_sorter is None
    style = wrap(tabrix.Style)
    wb.default_style = style
    assert wb.default_style == style
    wb.default_style = None
    wb.interrupt_monitor = None
    assert wb.default_style is None
    assert [c for c in calls(journal) if c.startswith("set_")] == [
        f"set_DefaultStyle(value={hex(_handle(style, journal))})", "set_DefaultStyle(value=null)",
        "set_InterruptMonitor(value=null)"]


def test_object_properties_of_concrete_classes_hand_out_one_child(tabrix, wb):
    settings = wb.settings
    assert isinstance(settings, tabrix.WorkbookSettings)
    assert wb.settings == settings
    assert isinstance(wb.worksheets, tabrix.WorksheetCollection)
    assert isinstance(wb.data_model, tabrix.datamodels.DataModel)
    assert isinstance(wb.vba_project, tabrix.vba.VbaProject)


def test_array_results_are_wrapped_in_their_array_types(tabrix, refhost, wb):
    colors = wb.colors
    assert type(colors).__name__ == "_ArrayWrapper_ADFCB9C9"
    assert type(colors).__module__ == "varnox.tabrix._bindrel._generic"
    assert isinstance(colors, tabrix._bindrel._interop._ArrayWrapper)
    assert type(wb.get_fonts()).__name__ == "_ArrayWrapper_90621FEC"
    refhost.returns(WORKBOOK + "call_000_GetFonts", "new")
    assert type(wb.get_fonts()).__name__ == "_ArrayWrapper_90621FEC"


# Disposal, .NET exceptions, handles.

def test_with_disposes_and_keeps_the_handle(tabrix, refhost, journal):
    workbook = tabrix.Workbook()
    with workbook as entered:
        assert entered is workbook
    dispose = journal("Varnox.Bindrel.Interop.ObjectHost.Dispose")
    assert len(dispose) == 1
    handle = handle_of(dispose[0], "h")
    assert refhost.handle_disposed(handle) == 1
    workbook.file_name = "after.xlsx"  # the handle still reaches the object
    assert workbook.file_name == "after.xlsx"


def test_dotnet_exceptions_arrive_as_proxy_errors(refhost, wb):
    refhost.throw(WORKBOOK + "call_001_Save", "System.IO.IOException", "disk full")
    with pytest.raises(RuntimeError) as info:
        wb.save("x.xlsx")
    assert str(info.value) == "Proxy error(System.IO.IOException): disk full"


def test_a_failed_construction_leaves_no_handle(tabrix, refhost, journal):
    live = refhost.live_handles()
    refhost.returns(WORKBOOK + "ctor_000_Workbook", "new | throw System.OutOfMemoryException: no room")
    with pytest.raises(RuntimeError, match="no room"):
        tabrix.Workbook()
    assert refhost.live_handles() == live
    assert len(journal("Varnox.Bindrel.Interop.ExchangeHost.FreeInstance")) == 1


def test_a_failed_method_releases_the_handle_it_was_given(tabrix, refhost, wb):
    live = refhost.live_handles()
    refhost.returns(WORKBOOK + "call_000_CreateStyle", "new | throw System.InvalidOperationException: late")
    with pytest.raises(RuntimeError, match="late"):
        wb.create_style()
    assert refhost.live_handles() == live


def test_init_again_releases_the_old_handle(tabrix, refhost, journal, marshalling_only):
    workbook = tabrix.Workbook()
    old = _handle(workbook, journal)
    live = refhost.live_handles()
    journal.clear()
    workbook.__init__("second.xlsx")
    assert refhost.live_handles() == live
    freed = journal("Varnox.Bindrel.Interop.ExchangeHost.FreeInstance")
    assert [handle_of(e, "h") for e in freed] == [old]
    workbook.file_name = "x"
    assert handle_of(journal(WORKBOOK)[-1], "h") != old


def test_a_wrapper_made_by_new_reaches_dotnet_with_a_null_handle(tabrix):
    empty = tabrix.Workbook.__new__(tabrix.Workbook)
    with pytest.raises(RuntimeError) as info:
        empty.save("x.xlsx")
    assert str(info.value) == ("Proxy error(System.NullReferenceException): "
                               "Object reference not set to an instance of an object.")


# An interruption, an exit, exhausted memory and RecursionError end the chain
# as themselves: no later overload is tried and no TypeError lists them.
@pytest.mark.parametrize("fatal", [KeyboardInterrupt, SystemExit, MemoryError, RecursionError])
def test_fatal_errors_end_the_overload_chain(tabrix, journal, fatal):
    class Evil:
        # Raised while the stream converter asks the io classes about it.
        @property
        def __class__(self):
            raise fatal()

    with pytest.raises(fatal):
        tabrix.Workbook(Evil())
    assert calls(journal) == []


# Strings with unpaired surrogates: .NET strings may hold them, and what was
# written reads back as it was. (text written, text read back)
@pytest.mark.parametrize("text, back", [
    ("\ud800", "\ud800"),
    ("\udfff", "\udfff"),
    ("a\udc00b", "a\udc00b"),
    ("\udc00\ud800", "\udc00\ud800"),          # the wrong order pairs nothing
    ("\U0001F600\ud83d", "\U0001F600\ud83d"),  # a pair, then half of one
    ("\ud800" * 3 + "x", "\ud800" * 3 + "x"),
    # two code points that are a pair in UTF-16 are one character in .NET
    ("\ud83d\ude00", "\U0001F600"),
])
def test_strings_with_unpaired_surrogates_read_back(wb, text, back):
    wb.file_name = text
    assert wb.file_name == back
    assert wb.file_name == back  # and again: reading leaves it as it is


class FailingItems:
    """A sequence of two str whose length or second item raises the error."""

    def __init__(self, error, at):
        self.error, self.at = error, at

    def __len__(self):
        if self.at == "length":
            raise self.error
        return 2

    def __getitem__(self, index):
        if self.at == "item" and index == 1:
            raise self.error
        if index >= 2:
            raise IndexError(index)
        return "s"


@pytest.mark.parametrize("at", ["item", "length"])
@pytest.mark.parametrize("make", [KeyboardInterrupt, SystemExit, MemoryError, lambda: ValueError("bad item")])
def test_errors_of_python_code_that_dotnet_called_arrive_as_themselves_or_as_the_cause(wb, journal, at, make):
    # The array argument is read by .NET, element by element, during the call.
    error = make()
    expected = RuntimeError if isinstance(error, ValueError) else type(error)
    with pytest.raises(expected) as info:
        wb.replace("p", FailingItems(error, at), True)
    if expected is RuntimeError:
        assert str(info.value).startswith("Proxy error(Varnox.Bindrel.Interop.PythonCallbackException): Traceback")
        assert str(info.value).endswith("ValueError: bad item\n")
        assert info.value.__cause__ is error
    else:
        assert info.value is error
    assert [c.split("(")[0] for c in calls(journal)] == ["call_003_Replace"]
