"""Cost of `import varnox.tabrix` with the whole described surface, split
into the runtime's own start (loading the wrapper library and the runtime,
starting its domain, as the module does it) and the module's creation (every
submodule, type and enumeration readied and registered). Each figure is the
median of fresh interpreters; the size of the built extension is printed too.

    scripts/build.sh && source scripts/env.sh && /usr/bin/python3 bench/import_surface.py
"""
import os
import statistics
import subprocess
import sys

RUNS = 7

# The runtime alone: the wrapper library starting the domain with the
# properties the module passes, then binding one member.
RUNTIME_ONLY = r"""
import ctypes, os, sys, time
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(%(bench)r)), "..", "tests"))
from control_binding import wrapper_path
start = time.perf_counter()
w = ctypes.CDLL(wrapper_path())
runtime_dir = os.path.dirname(wrapper_path())
coreclr = (runtime_dir + "/coreclr.dll").encode("utf-16-le") + b"\0\0"
assert w.ostrane_load(ctypes.create_string_buffer(coreclr))
paths = (os.environ["NETCORE_WRAPPER_ASSEMBLY_DIR_varnox"] + "/tabrix;" + runtime_dir).encode()
keys = (ctypes.c_char_p * 5)(b"TRUSTED_PLATFORM_ASSEMBLIES", b"APP_PATHS", b"APP_NI_PATHS",
                             b"NATIVE_DLL_SEARCH_DIRECTORIES", b"AppDomainCompatSwitch")
values = (ctypes.c_char_p * 5)(b"", paths, paths, paths, b"UseLatestBehaviorWhenTFMNotSpecified")
assert w.ostrane_initialize(sys.executable.encode(), b"VarnoxCLRHostDomain", 5, keys, values) == 0
slot = ctypes.c_void_p()
assert w.ostrane_create_delegate(b"BdrInterop.Varnox.Tabrix", b"Varnox.Bindrel.Interop.ExchangeHost",
                                 b"InitServices", ctypes.byref(slot)) == 0
print(time.perf_counter() - start)
"""

# The whole import, siblings imported first (they are not the module's cost).
WHOLE_IMPORT = r"""
import time
import varnox.kelvash, varnox.durnett, varnox.brivale, varnox.tessorn
start = time.perf_counter()
import varnox.tabrix
print(time.perf_counter() - start)
"""


def median_seconds(code):
    times = []
    for _ in range(RUNS):
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
        times.append(float(out.strip().splitlines()[-1]))
    return statistics.median(times), max(times) - min(times)


def main():
    runtime, runtime_spread = median_seconds(RUNTIME_ONLY % {"bench": __file__})
    whole, whole_spread = median_seconds(WHOLE_IMPORT)
    import varnox.tabrix as tabrix
    size = os.path.getsize(tabrix.__file__)
    print(f"runtime start              {runtime * 1e3:8.1f} ms  (spread {runtime_spread * 1e3:.1f})")
    print(f"import varnox.tabrix       {whole * 1e3:8.1f} ms  (spread {whole_spread * 1e3:.1f})")
    print(f"module creation (the rest) {(whole - runtime) * 1e3:8.1f} ms")
    print(f"extension module size      {size / 1e6:8.2f} MB")


if __name__ == "__main__":
    main()
