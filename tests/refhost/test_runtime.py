"""coreclr.dll stand-in: recording, delegate lookup and its codes, test controls."""
import pytest


def test_initialize_records_and_binds(host_run):
    host_run('''
        rc, handle, domain = start()
        assert rc == 0 and handle.value and domain.value == 1
        assert runtime.refhost_runtime_domain_name() == b"VarnoxCLRHostDomain"
        assert runtime.refhost_runtime_exe_path() == b"/usr/bin/python3"
        assert runtime.refhost_runtime_property_count() == 5
        got = [(runtime.refhost_runtime_property_key(i).decode(), runtime.refhost_runtime_property_value(i).decode())
               for i in range(5)]
        assert got == properties(ASSEMBLY_DIR), got
        assert runtime.refhost_runtime_property_key(5) is None and runtime.refhost_runtime_property_value(-1) is None
        assert runtime.refhost_runtime_initialize_calls() == 1

        rc, slot = create(handle, domain, EXCHANGE, b"InitServices")
        assert rc == 0 and slot not in (None, 0x5107)
        assert create(handle, domain, EXCHANGE, b"InitServices")[1] == slot   # assembly opened once

        assert start()[0] == s32(0x80131022)        # one domain per process
        assert runtime.refhost_runtime_initialize_calls() == 2
        assert runtime.coreclr_shutdown(handle, domain) == 0
        assert runtime.refhost_runtime_shutdown_calls() == 1
        assert create(handle, domain, EXCHANGE, b"InitServices") == (s32(0x80131022), 0x5107)
    ''')


def test_lookup_codes(host_run, tmp_path):
    (tmp_path / "Broken.dll").write_bytes(b"not a library")
    host_run(f'''
        rc, handle, domain = start("/nonexistent;;{tmp_path};" + ASSEMBLY_DIR + "/")
        assert rc == 0
        cases = [
            (ASM, EXCHANGE, b"FreeInstance", 0),
            (b"Missing.Assembly", EXCHANGE, b"FreeInstance", FILE_NOT_FOUND),
            (b"Broken", EXCHANGE, b"FreeInstance", s32(0x8007000B)),
            (ASM, b"Varnox.Bindrel.Interop.NoSuchClass", b"FreeInstance", TYPE_LOAD),
            (ASM, OBJECT, b"NoSuchMember", MISSING_METHOD),
            (ASM, None, b"FreeInstance", s32(0x80070057)),
        ]
        for assembly, cls, member, code in cases:
            rc, slot = create(handle, domain, cls, member, assembly)
            assert rc == code, (assembly, cls, member, hex(rc))
            assert (slot == 0x5107) == (code != 0)
        assert create(None, domain, EXCHANGE, b"FreeInstance")[0] == s32(0x80070057)
        assert create(handle, 7, EXCHANGE, b"FreeInstance")[0] == s32(0x80070057)
        assert runtime.coreclr_create_delegate(handle, domain, ASM, EXCHANGE, b"FreeInstance", None) == s32(0x80004003)
    ''')


@pytest.mark.parametrize("text, code", [("0x80004005", "E_FAIL"), ("-5", "-5"), ("7", "7")])
def test_forced_initialize_result(host_run, text, code):
    host_run(f'''
        rc, handle, domain = start()
        assert rc == {code}, rc
        assert handle.value is None
        assert runtime.refhost_runtime_domain_name() == b"VarnoxCLRHostDomain"
        assert runtime.refhost_runtime_property_count() == 5
        assert runtime.refhost_runtime_property_value(4) == b"UseLatestBehaviorWhenTFMNotSpecified"
    ''', env={"VARNOX_REFHOST_INITIALIZE_RESULT": text})


def test_hidden_members(host_run):
    hidden = ("Varnox.Bindrel.Interop.ExchangeHost.InitServices; "
              "Varnox.Bindrel.Interop.ObjectHost.Dispose=-5;"
              "Varnox.Bindrel.Interop.ObjectHost.GetHashOfObj=0x80004001;"
              "Varnox.Bindrel.Interop.ObjectHost.ToStringOfObj=junk;nodot")
    host_run('''
        rc, handle, domain = start()
        assert rc == 0
        expected = {(EXCHANGE, b"InitServices"): MISSING_METHOD, (OBJECT, b"Dispose"): -5,
                    (OBJECT, b"GetHashOfObj"): s32(0x80004001), (OBJECT, b"ToStringOfObj"): MISSING_METHOD,
                    (EXCHANGE, b"FreeInstance"): 0, (OBJECT, b"GetHashOfStc"): 0}
        for (cls, member), code in expected.items():
            rc, slot = create(handle, domain, cls, member)
            assert rc == code, (member, hex(rc))
            assert (slot == 0x5107) == (code != 0)
    ''', env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden})
