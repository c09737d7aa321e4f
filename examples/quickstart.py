"""Quick-start: import the module, which starts the .NET runtime through the
CoreCLR wrapper library, and show what it started.

COREHOST_TRACE=1 makes the runtime host print where it found the runtime and
the assemblies, and how the domain start went."""
import os

os.environ.setdefault("COREHOST_TRACE", "1")

import varnox.tabrix as tabrix  # noqa: E402  (the trace must be on before the import)

print("varnox.tabrix", tabrix.VERSION)
print("backward compatibility threshold:", tabrix._BACKWARD_COMPATIBILITY_THRESHOLD)
