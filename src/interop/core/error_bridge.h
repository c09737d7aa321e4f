// The single callbacks through which .NET raises Python errors and takes a
// pending Python error away as text (the string and bytearray builders that
// are handed over beside them are in value_callbacks.h).
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>

#include "string_view.h"

extern "C" {
// Leaves RuntimeError "Proxy error(type): message" pending for a .NET
// exception (owns both str). For the exception .NET makes of a Python error
// that catch_and_format_error took on this thread, the Python error itself
// is pending instead when it is a KeyboardInterrupt, SystemExit or
// MemoryError, and otherwise is the RuntimeError's __cause__.
void raise_proxy_error(PyObject* type_name, PyObject* message);
// Takes the pending Python error away as text for .NET (0), or answers -1;
// the exception is kept, per thread, for raise_proxy_error.
int32_t catch_and_format_error(PyObject** out_text, StringView* out_view);
}

// KeyboardInterrupt, SystemExit and MemoryError (or a subclass), given as an
// exception type or instance: errors that must reach the caller as
// themselves, never replaced or folded into another error. Null is none.
bool is_fatal_error(PyObject* error);

// The text of an error that has neither a usable traceback module nor a
// formatter: "name: message\ntraceback", "name: message" or "name:".
PyObject* format_exception_fallback(PyObject* type, PyObject* value, PyObject* traceback);
