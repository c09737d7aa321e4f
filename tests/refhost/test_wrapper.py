"""varnox.embed.ostrane.dll driving the runtime and the assembly, as the module does."""


def test_wrapper_drives_runtime_and_assembly(host_run):
    host_run('''
        slot = c_void_p(0x5107)
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == E_UNEXPECTED
        assert slot.value == 0x5107
        assert wrapper.ostrane_load(u16(CORECLR)) == 1
        assert wrapper.ostrane_is_domain_initialized() == 0
        props = properties(ASSEMBLY_DIR)
        rc = wrapper.ostrane_initialize(b"/usr/bin/python3", b"VarnoxCLRHostDomain", 5,
                                        strings([k for k, _ in props]), strings([v for _, v in props]))
        assert rc == 0 and wrapper.ostrane_is_domain_initialized() == 1
        assert runtime.refhost_runtime_property_value(1) == ASSEMBLY_DIR.encode()

        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"NoSuch", byref(slot)) == MISSING_METHOD
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == 0
        assert CFUNCTYPE(c_int32)(slot.value)() == 0

        asm = ctypes.CDLL(ASSEMBLY)      # the instance the runtime opened
        asm.refhost_journal_entry.restype = c_char_p
        assert asm.refhost_init_services_calls() == 1
        assert asm.refhost_journal_count() == 1
        assert asm.refhost_journal_entry(0) == b"Varnox.Bindrel.Interop.ExchangeHost.InitServices()"

        assert wrapper.ostrane_shutdown() == 0
        assert wrapper.ostrane_is_domain_initialized() == 0
        assert runtime.refhost_runtime_shutdown_calls() == 1
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == E_UNEXPECTED
    ''')


def test_load_failures(host_run):
    host_run('''
        assert wrapper.ostrane_load(u16(CORECLR + ".missing")) == 0
        assert wrapper.ostrane_load(u16(ASSEMBLY)) == 0     # no hosting API
        assert wrapper.ostrane_load(None) == 0
        assert wrapper.ostrane_initialize(b"x", b"d", 0, None, None) == E_FAIL
    ''')
    host_run('''
        assert wrapper.ostrane_load(u16(CORECLR)) == 0
        assert wrapper.ostrane_initialize(b"x", b"d", 0, None, None) == E_FAIL
    ''', env={"VARNOX_REFHOST_FAIL_LOAD": "1"})


def test_callbacks_and_exceptions(host_run):
    """The assembly calls back through what the setters received, as .NET would."""
    host_run('''
        asm = ctypes.CDLL(ASSEMBLY)
        asm.refhost_callback.restype = c_void_p
        asm.refhost_callback.argtypes = [c_char_p]
        asm.refhost_new_object.restype = asm.refhost_new_value.restype = c_uint64
        asm.refhost_new_object.argtypes = asm.refhost_new_value.argtypes = [c_char_p]
        asm.refhost_journal_entry.restype = c_char_p
        asm.refhost_journal_entry.argtypes = [c_int64]
        asm.refhost_script_throw.argtypes = [c_char_p, c_char_p, c_char_p]

        def member(cls, name, restype, *argtypes):
            slot = c_void_p()
            assert asm.bdr_resolve_member(cls, name, byref(slot)) == 0
            return CFUNCTYPE(restype, *argtypes)(slot.value)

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
            assert asm.refhost_callback(setter) == ctypes.cast(fn, c_void_p).value
        assert asm.refhost_callback(b"SetPyObjApiCallbacks") is None

        h = asm.refhost_new_object(b"Varnox.Tabrix.Workbook")
        to_string = member(OBJECT, b"ToStringOfObj", c_int32, c_uint64, POINTER(py_object))
        out = py_object()
        assert to_string(h, byref(out)) == 1 and out.value == "Varnox.Tabrix.Workbook"
        name = member(EXCHANGE, b"GetTypeName", c_void_p, c_uint64)(h)
        assert ctypes.string_at(name, 44).decode("utf-16-le") == "Varnox.Tabrix.Workbook"

        out = py_object()
        assert to_string(0, byref(out)) == 0
        assert raised.pop() == ("System.NullReferenceException", "Object reference not set to an instance of an object.")
        free = member(EXCHANGE, b"FreeInstance", None, c_uint64)
        free(h)
        free(h)
        kind, message = raised.pop()
        assert kind == "System.ObjectDisposedException" and hex(h) in message, (kind, message)
        assert member(OBJECT, b"ToStringOfStc", c_int32, c_uint64, POINTER(py_object))(h, byref(out)) == 0
        assert raised.pop()[0] == "System.ObjectDisposedException"

        v = asm.refhost_new_value(b"Varnox.Tabrix.CellArea")
        asm.refhost_script_throw(b"Varnox.Bindrel.Interop.ObjectHost.GetHashOfStc", b"System.Exception", b"boom")
        assert member(OBJECT, b"GetHashOfStc", c_int32, c_uint64)(v) == 0
        assert raised == [("System.Exception", "boom")]
        last = asm.refhost_journal_entry(asm.refhost_journal_count() - 1).decode()
        assert last == f"Varnox.Bindrel.Interop.ObjectHost.GetHashOfStc(h={hex(v)}) -> throw System.Exception: boom", last
    ''')


def test_refused_domain_start(host_run):
    host_run('''
        assert wrapper.ostrane_load(u16(CORECLR)) == 1
        assert wrapper.ostrane_initialize(b"x", b"VarnoxCLRHostDomain", 0, None, None) == 7
        assert wrapper.ostrane_is_domain_initialized() == 0
        slot = c_void_p(0x5107)
        assert wrapper.ostrane_create_delegate(ASM, EXCHANGE, b"InitServices", byref(slot)) == E_UNEXPECTED
        assert slot.value == 0x5107 and wrapper.ostrane_shutdown() == E_UNEXPECTED
    ''', env={"VARNOX_REFHOST_INITIALIZE_RESULT": "7"})
