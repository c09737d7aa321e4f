// The six single callbacks through which .NET raises Python errors, takes a
// pending Python error away as text, and builds strings and bytearrays.
#pragma once

#include <Python.h>

#include <cstdint>
#include <string>

#include "string_view.h"

extern "C" {
void raise_proxy_error(PyObject* type_name, PyObject* message);
int32_t catch_and_format_error(PyObject** out_text, StringView* out_view);
void* build_u16_string(const char16_t* units, int32_t count);
PyObject* build_py_str(const char16_t* units, int32_t count);
PyObject* build_py_str_unraisable(const char16_t* units, int32_t count);
PyObject* build_py_bytearray(const uint8_t* data, int32_t length);
}

// The text of an error that has neither a usable traceback module nor a
// formatter: "name: message\ntraceback", "name: message" or "name:".
PyObject* format_exception_fallback(PyObject* type, PyObject* value, PyObject* traceback);

// A native wide string made by build_u16_string, owned by whoever received it.
using NativeU16String = std::u16string;
void free_u16_string(void* native);
