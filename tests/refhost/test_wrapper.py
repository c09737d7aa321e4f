"""varnox.embed.ostrane.dll driving the real runtime and the interop assembly, as the module does."""
import pytest


def test_wrapper_drives_runtime_and_assembly(host_run):
    host_run('''
        slot = c_void_p(0x5107)
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == E_UNEXPECTED
        assert slot.value == 0x5107
        assert wrapper.ostrane_is_domain_initialized() == 0
        assert start() == 0 and wrapper.ostrane_is_domain_initialized() == 1
        assert wrapper.refhost_wrapper_domain_name() == b"VarnoxCLRHostDomain"
        assert wrapper.refhost_wrapper_exe_path() == b"/usr/bin/python3"
        assert wrapper.refhost_wrapper_initialize_calls() == 1
        given = [(wrapper.refhost_wrapper_property_key(0, i).decode(), wrapper.refhost_wrapper_property_value(0, i).decode())
                 for i in range(wrapper.refhost_wrapper_property_count(0))]
        assert given == properties(ASSEMBLY_DIR + ";" + RUNTIME_DIR), given
        assert wrapper.refhost_wrapper_property_key(0, 5) is None and wrapper.refhost_wrapper_property_value(1, -1) is None

        assert create(EXCHANGE, b"NoSuch") == (MISSING_METHOD, 0x5107)
        rc, slot = create(EXCHANGE, b"InitServices")
        assert rc == 0 and slot not in (None, 0x5107)
        assert create(EXCHANGE, b"InitServices")[1] == slot   # one entry point per method
        assert CFUNCTYPE(c_int32)(slot)() == 0
        assert control("refhost_init_services_calls", c_int32)() == 1
        assert journal() == ["Varnox.Bindrel.Interop.ExchangeHost.InitServices()"]

        assert start() == HOST_E_INVALIDOPERATION             # one domain per process
        assert wrapper.refhost_wrapper_initialize_calls() == 2
        assert wrapper.ostrane_shutdown() == 0
        assert wrapper.ostrane_is_domain_initialized() == 0
        assert wrapper.refhost_wrapper_shutdown_calls() == 1
        assert create(EXCHANGE, b"InitServices") == (E_UNEXPECTED, 0x5107)
        assert wrapper.ostrane_shutdown() == E_UNEXPECTED
    ''')


def test_lookup_codes(host_run, tmp_path):
    """The runtime's own answers for what cannot be bound."""
    (tmp_path / "Broken.dll").write_bytes(b"not a library")
    host_run(f'''
        assert start("/nonexistent;;{tmp_path};" + ASSEMBLY_DIR + "/") == 0
        cases = [
            (ASM, EXCHANGE, b"FreeInstance", 0),
            (b"Missing.Assembly", EXCHANGE, b"FreeInstance", FILE_NOT_FOUND),
            (b"Broken", EXCHANGE, b"FreeInstance", FILE_NOT_FOUND),
            (ASM, b"Varnox.Bindrel.Interop.NoSuchClass", b"FreeInstance", TYPE_LOAD),
            (ASM, OBJECT, b"NoSuchMember", MISSING_METHOD),
            (ASM, None, b"FreeInstance", E_INVALIDARG),
        ]
        for assembly, cls, name, code in cases:
            rc, slot = create(cls, name, assembly)
            assert rc == code, (assembly, cls, name, hex(rc))
            assert (slot == 0x5107) == (code != 0)
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"FreeInstance", None) == E_POINTER
    ''')


def test_load_failures(host_run):
    host_run('''
        assert wrapper.ostrane_load(u16(CORECLR + ".missing")) == 0
        assert wrapper.ostrane_load(u16(WRAPPER)) == 0     # no hosting API
        assert wrapper.ostrane_load(None) == 0
        assert wrapper.ostrane_initialize(b"x", b"d", 0, None, None) == E_FAIL
    ''')
    host_run('''
        assert wrapper.ostrane_load(u16(CORECLR)) == 0
        assert wrapper.ostrane_initialize(b"x", b"d", 0, None, None) == E_FAIL
    ''', env={"VARNOX_REFHOST_FAIL_LOAD": "1"})


@pytest.mark.parametrize("text, code", [("0x80004005", "E_FAIL"), ("-5", "-5"), ("7", "7")])
def test_forced_initialize_result(host_run, text, code):
    host_run(f'''
        assert start() == {code}
        assert wrapper.ostrane_is_domain_initialized() == 0
        assert wrapper.refhost_wrapper_domain_name() == b"VarnoxCLRHostDomain"
        assert wrapper.refhost_wrapper_property_count(0) == 5 and wrapper.refhost_wrapper_property_count(1) == 0
        assert wrapper.refhost_wrapper_property_value(0, 4) == b"UseLatestBehaviorWhenTFMNotSpecified"
        assert create(EXCHANGE, b"InitServices") == (E_UNEXPECTED, 0x5107)
        assert wrapper.ostrane_shutdown() == E_UNEXPECTED
    ''', env={"VARNOX_REFHOST_INITIALIZE_RESULT": text})


def test_hidden_members(host_run):
    """A hidden member is missing for the real runtime; one with a code answers that code."""
    hidden = ("Varnox.Bindrel.Interop.ExchangeHost.InitServices; "
              "Varnox.Bindrel.Interop.ObjectHost.Dispose=-5;"
              "Varnox.Bindrel.Interop.ObjectHost.GetHashOfObj=0x80004001;"
              "Varnox.Bindrel.Interop.ObjectHost.ToStringOfObj=junk;nodot")
    host_run('''
        assert start() == 0
        expected = {(EXCHANGE, b"InitServices"): MISSING_METHOD, (OBJECT, b"Dispose"): -5,
                    (OBJECT, b"GetHashOfObj"): s32(0x80004001), (OBJECT, b"ToStringOfObj"): MISSING_METHOD,
                    (EXCHANGE, b"FreeInstance"): 0, (OBJECT, b"GetHashOfStc"): 0}
        for (cls, name), code in expected.items():
            rc, slot = create(cls, name)
            assert rc == code, (name, hex(rc))
            assert (slot == 0x5107) == (code != 0)
    ''', env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden})


def test_callbacks_and_exceptions(host_run):
    """The assembly calls back through what the setters received, as .NET would,
    and reports real .NET exceptions with their type names and messages."""
    host_run('''
        assert start() == 0
        new_object = control("refhost_new_object", c_uint64, c_char_p)
        new_value = control("refhost_new_value", c_uint64, c_char_p)
        callback = control("refhost_callback", c_void_p, c_char_p)
        script_throw = control("refhost_script_throw", None, c_char_p, c_char_p, c_char_p)

        raised, u16_strings = [], []
        @CFUNCTYPE(None, py_object, py_object)
        def on_exception(type_name, message):
            raised.append((type_name, message))
        @CFUNCTYPE(py_object, c_void_p, c_int32)
        def build_str(units, count):
            return ctypes.string_at(units, 2 * count).decode("utf-16-le")
        @CFUNCTYPE(c_void_p, c_void_p, c_int32)
        def build_u16(units, count):
            buf = ctypes.create_string_buffer(ctypes.string_at(units, 2 * count) + b"\\0\\0")
            u16_strings.append(buf)
            return ctypes.addressof(buf)

        for setter, fn in [(b"SetExceptionCallback", on_exception), (b"SetPyStrBuilderCallback", build_str),
                           (b"SetU16StrBuilderCallback", build_u16)]:
            assert member(EXCHANGE, setter, c_int32, c_void_p)(ctypes.cast(fn, c_void_p)) == 0
            assert callback(setter) == ctypes.cast(fn, c_void_p).value
        assert callback(b"SetPyObjApiCallbacks") is None

        h = new_object(b"Varnox.Tabrix.Workbook")
        to_string = member(OBJECT, "ToStringOfObj", c_int32, c_uint64, POINTER(py_object))
        out = py_object()
        assert to_string(h, byref(out)) == 1 and out.value == "Varnox.Tabrix.Workbook"
        name = member(EXCHANGE, "GetTypeName", c_void_p, c_uint64)(h)
        assert ctypes.string_at(name, 44).decode("utf-16-le") == "Varnox.Tabrix.Workbook"

        out = py_object()
        assert to_string(0, byref(out)) == 0
        assert raised.pop() == ("System.NullReferenceException", "Object reference not set to an instance of an object.")
        free = member(EXCHANGE, "FreeInstance", None, c_uint64)
        free(h)
        free(h)
        kind, message = raised.pop()
        assert kind == "System.ObjectDisposedException" and hex(h) in message, (kind, message)
        assert member(OBJECT, "ToStringOfStc", c_int32, c_uint64, POINTER(py_object))(h, byref(out)) == 0
        assert raised.pop()[0] == "System.ObjectDisposedException"

        v = new_value(b"Varnox.Tabrix.CellArea")
        get_hash = member(OBJECT, "GetHashOfStc", c_int32, c_uint64)
        for exception, message in [(b"System.Exception", b"boom"), (b"System.ArgumentNullException", b"no value"),
                                   (b"Varnox.Tabrix.TabrixException", b"not here")]:
            script_throw(b"Varnox.Bindrel.Interop.ObjectHost.GetHashOfStc", exception, message)
            assert get_hash(v) == 0
            assert raised.pop() == (exception.decode(), message.decode())
        last = journal()[-1]
        assert last == f"Varnox.Bindrel.Interop.ObjectHost.GetHashOfStc(h={hex(v)}) -> throw Varnox.Tabrix.TabrixException: not here", last

        # A null pointer met inside .NET code: the runtime turns the fault into its exception.
        script_throw(b"Varnox.Bindrel.Interop.ObjectHost.GetHashOfStc", b"!null-dereference", b"")
        assert get_hash(v) == 0
        assert raised.pop() == ("System.NullReferenceException", "Object reference not set to an instance of an object.")
    ''')


def test_refused_domain_start(host_run):
    host_run('''
        assert start() == 7
        assert wrapper.ostrane_is_domain_initialized() == 0
        slot = c_void_p(0x5107)
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == E_UNEXPECTED
        assert slot.value == 0x5107 and wrapper.ostrane_shutdown() == E_UNEXPECTED
    ''', env={"VARNOX_REFHOST_INITIALIZE_RESULT": "7"})
