"""Quick-start: import the module, which starts the .NET runtime through the
CoreCLR wrapper library, then work with a workbook.

COREHOST_TRACE=1 makes the runtime host print where it found the runtime and
the assemblies, and how the domain start went. On the reference host the
workbook is an object of the reference model: it keeps what is set on it and
answers what it does not know with the value kind's default."""
import io
import os

os.environ.setdefault("COREHOST_TRACE", "1")

import varnox.tabrix as tabrix  # noqa: E402  (the trace must be on before the import)

print("varnox.tabrix", tabrix.VERSION)
print("backward compatibility threshold:", tabrix._BACKWARD_COMPATIBILITY_THRESHOLD)

with tabrix.Workbook() as workbook:
    workbook.file_name = "report.xlsx"
    print("file name:", workbook.file_name)
    print("file format:", repr(workbook.file_format))
    print("settings:", workbook.settings)
    workbook.protect(tabrix.ProtectionType.STRUCTURE, "secret")
    workbook.save(io.BytesIO(), tabrix.SaveFormat.XLSX)
    try:
        workbook.save(3.5)
    except TypeError as error:  # no overload takes a float: one message per overload
        print("save(3.5):", error.args[0])
print(".NET type:", tabrix.Workbook._type_of())
