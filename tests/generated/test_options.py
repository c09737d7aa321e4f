"""Load and save options beyond the member shapes: a Python stream kept by
.NET and handed back as itself, the overloads of `detect_file_format`, the
static properties of FontConfigs, the interface types without constructor,
and the enumerations whose members share names but not values."""
import io
import sys
import weakref

import pytest

BRIDGE_ROOT = "BdrNs_Varnox.BdrNs_Tabrix."

STREAM_OPTIONS = BRIDGE_ROOT + "BdrCs_StreamPr_DEE6508B."
FILE_FORMAT_UTIL = BRIDGE_ROOT + "BdrCs_FileForm_6A88ECB2."
FONT_CONFIGS = BRIDGE_ROOT + "BdrCs_FontConf_A155DA9E."


def type_name(value):
    """The type name an error message gives: the C type's full name."""
    t = type(value)
    return t.__qualname__ if t.__module__ == "builtins" else f"{t.__module__}.{t.__qualname__}"


def test_a_python_stream_is_kept_while_dotnet_holds_it_and_comes_back_as_itself(tabrix, refhost):
    options = tabrix.StreamProviderOptions()
    stream = io.BytesIO(b"data")
    before = sys.getrefcount(stream)
    options.stream = stream
    assert sys.getrefcount(stream) == before + 1  # .NET's own reference
    assert options.stream is stream and options.stream is stream
    options.stream = None
    assert options.stream is None
    refhost.collect_garbage()
    options.custom_path = "next call"  # references .NET let go of are dropped on its next call
    assert sys.getrefcount(stream) == before


def let_go_by_setting_again(options):
    options.stream = io.BytesIO(b"next")


def let_go_by_setting_none(options):
    options.stream = None


def let_go_by_releasing_the_options(options):
    pass  # the caller drops its only reference


@pytest.mark.parametrize("let_go", [let_go_by_setting_again, let_go_by_setting_none,
                                    let_go_by_releasing_the_options])
def test_a_kept_stream_is_given_back_when_dotnet_lets_go_of_it(tabrix, let_go):
    # Each round stores a stream .NET alone keeps; whichever way .NET lets go
    # of it, the stream is freed before the next call, with no collection asked for.
    for _ in range(3):
        options = tabrix.StreamProviderOptions()
        stream = io.BytesIO(b"x" * 1000)
        options.stream = stream
        gone = weakref.ref(stream)
        del stream
        let_go(options)
        del options
        assert gone() is None


def test_a_kept_stream_stays_while_another_handle_can_hand_it_back(tabrix, dotnet):
    held = dotnet("Varnox.Tabrix.StreamProviderOptions")
    options, again = (tabrix.StreamProviderOptions._reinterpret_obj(held) for _ in range(2))
    stream = io.BytesIO(b"x")
    options.stream = stream
    before = sys.getrefcount(stream)
    del options  # two handles of the object are left
    assert sys.getrefcount(stream) == before and again.stream is stream
    del held, again
    assert sys.getrefcount(stream) == before - 1


@pytest.mark.parametrize("value", [b"bytes", "text", io.StringIO("text"), 5])
def test_a_stream_that_is_no_binary_stream_is_refused(tabrix, journal, value):
    options = tabrix.StreamProviderOptions()
    with pytest.raises(TypeError) as info:
        options.stream = value
    assert str(info.value) == f"can't build Stream from '{type_name(value)}'"
    assert journal(STREAM_OPTIONS + "set_Stream") == []


@pytest.mark.parametrize("args, kwargs, member", [
    ((None,), {}, "call_000_DetectFileFormat(stream=null)"),
    ((io.BytesIO(),), {}, "call_000_DetectFileFormat(stream=<python object>)"),
    ((io.BytesIO(), "pw"), {}, 'call_001_DetectFileFormat(stream=<python object>, password="pw")'),
    (("book.xlsx",), {}, 'call_002_DetectFileFormat(file_path="book.xlsx")'),
    ((), {"file_path": "book.csv"}, 'call_002_DetectFileFormat(file_path="book.csv")'),
    (("book.xlsx", "pw"), {}, 'call_003_DetectFileFormat(file_path="book.xlsx", password="pw")'),
])
def test_detect_file_format_takes_the_first_overload_whose_arguments_convert(tabrix, refhost, journal, args, kwargs,
                                                                              member):
    for overload in range(4):  # the marshalling alone: no file is read
        refhost.returns(FILE_FORMAT_UTIL + f"call_00{overload}_DetectFileFormat", "null")
    assert tabrix.FileFormatUtil.detect_file_format(*args, **kwargs) is None
    assert journal(FILE_FORMAT_UTIL) == [member]


def test_detect_file_format_of_no_stream_or_path_lists_every_overload_error(tabrix, journal):
    with pytest.raises(TypeError) as info:
        tabrix.FileFormatUtil.detect_file_format(42)
    errors = info.value.args[0]
    assert len(errors) == 4
    assert errors[:2] == ["can't build Stream from 'int'"] * 2
    assert errors[2:] == ["can't build String from 'int'"] * 2
    assert journal(FILE_FORMAT_UTIL) == []


def test_font_configs_static_properties_read_on_class_and_instance_and_set_by_method(tabrix, journal):
    configs = tabrix.FontConfigs
    configs.set_default_font_name("Serif A")
    configs.set_prefer_system_font_substitutes(True)
    assert (configs.default_font_name, configs().default_font_name) == ("Serif A", "Serif A")
    assert configs.prefer_system_font_substitutes is True
    with pytest.raises(TypeError):  # a class attribute of an extension type
        configs.default_font_name = "Serif B"
    with pytest.raises(AttributeError):
        configs().default_font_name = "Serif B"
    assert configs.default_font_name == "Serif A"
    with pytest.raises(TypeError):
        configs.set_default_font_name(value="Serif B")
    with pytest.raises(TypeError) as info:
        configs.set_prefer_system_font_substitutes(1)
    assert str(info.value) == "can't build bool from 'int'"
    configs.set_default_font_name(None)
    assert journal(FONT_CONFIGS)[-1] == "setsa_DefaultFontName(value=null)"


INTERFACES = ["ICustomParser", "LightCellsDataHandler", "LightCellsDataProvider", "IWarningCallback",
              "IStreamProvider", "IFilePathProvider", "IExportObjectListener"]


@pytest.mark.parametrize("name", INTERFACES)
def test_an_interface_wraps_dotnet_objects_only(tabrix, dotnet, name):
    interface = getattr(tabrix, name)
    with pytest.raises(TypeError) as info:
        interface()
    assert str(info.value) == "type has no available constructor"
    with pytest.raises(TypeError):
        type("PythonImplementation", (interface,), {})
    for value in (5, dotnet("Varnox.Tabrix.XmlColumnProperty")):
        with pytest.raises(TypeError) as info:
            interface._reinterpret_obj(value)
        assert str(info.value) == f"cannot convert from  '{type_name(value)}' to 'varnox.tabrix.{name}'"
    assert interface._is_assignable(5) is False


# Members of one name in enumerations that differ in value: none is derived
# from another.
@pytest.mark.parametrize("name, file_format, load_format, save_format", [
    ("XLT", 52, None, 32), ("OTS", 55, 31, 31), ("EPUB", 775, 52, 772), ("MARKDOWN", 57, 55, 57),
    ("BMP", 54, None, 263), ("M_HTML", 17, 13, 17), ("TSV", 11, 11, 11),
])
def test_members_of_one_name_keep_their_own_values(tabrix, name, file_format, load_format, save_format):
    for cls, value in [(tabrix.FileFormatType, file_format), (tabrix.LoadFormat, load_format),
                       (tabrix.SaveFormat, save_format)]:
        assert getattr(cls, name, None) == value
