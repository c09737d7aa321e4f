#include "error_bridge.h"

#include <new>

#include "init_errors.h"
#include "interned_names.h"

namespace {

// A part of the proxy error text: the str .NET built, or "<unknown>" when it
// is missing (or, against the contract, not a str, which the format could not
// take).
PyObject* proxy_error_part(PyObject* part) { return part && PyUnicode_Check(part) ? part : g_names.unknown; }

}  // namespace

void raise_proxy_error(PyObject* type_name, PyObject* message) {
  PyErr_Format(PyExc_RuntimeError, "Proxy error(%U): %U", proxy_error_part(type_name), proxy_error_part(message));
  Py_XDECREF(type_name);
  Py_XDECREF(message);
}

PyObject* format_exception_fallback(PyObject* type, PyObject* value, PyObject* traceback) {
  PyObject* name = PyObject_GetAttr(type, g_names.qualname);
  if (!name || !PyUnicode_Check(name)) {
    Py_XDECREF(name);
    PyErr_Clear();
    name = PyObject_Str(type);
    if (!name) return nullptr;
  }
  PyObject* message = nullptr;
  if (value) {
    message = PyObject_Str(value);
    if (!message) {
      Py_DECREF(name);
      return nullptr;
    }
  }
  PyObject* trace_text = nullptr;
  if (traceback) {
    trace_text = PyObject_Str(traceback);
    if (!trace_text) PyErr_Clear();
  }
  PyObject* text;
  if (message && trace_text && PyUnicode_GetLength(trace_text) > 0) {
    text = PyUnicode_FromFormat("%U: %U\n%U", name, message, trace_text);
  } else if (message) {
    text = PyUnicode_FromFormat("%U: %U", name, message);
  } else {
    text = PyUnicode_FromFormat("%U:", name);
  }
  Py_DECREF(name);
  Py_XDECREF(message);
  Py_XDECREF(trace_text);
  return text;
}

namespace {

// The traceback module's text for the error; NULL with the error that arose,
// or with none when the formatter is not callable.
PyObject* format_with_traceback_module(PyObject* type, PyObject* value, PyObject* traceback) {
  PyObject* module = PyImport_ImportModule("traceback");
  if (!module) {
    if (!PyErr_Occurred()) {
      raise_import_error(
          "Unable to import the specified module %s. The module not found or errors occurred while initializing "
          "it.",
          "traceback");
    }
    return nullptr;
  }
  PyObject* formatter = PyObject_GetAttr(module, traceback ? g_names.format_exception : g_names.format_exception_only);
  Py_DECREF(module);
  if (!formatter) return nullptr;
  // A formatter that is not callable raises nothing: the fallback text is
  // used and there is no error of the formatter to report.
  PyObject* lines = nullptr;
  if (PyCallable_Check(formatter)) {
    lines = traceback ? PyObject_CallFunctionObjArgs(formatter, type, value, traceback, nullptr)
                      : PyObject_CallFunctionObjArgs(formatter, type, value, nullptr);
  }
  Py_DECREF(formatter);
  if (!lines) return nullptr;
  PyObject* text = PyUnicode_Join(g_names.empty, lines);
  Py_DECREF(lines);
  return text;
}

}  // namespace

int32_t catch_and_format_error(PyObject** out_text, StringView* out_view) {
  if (!PyErr_Occurred()) return -1;
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);

  PyObject* text = nullptr;
  PyObject *aside_type = nullptr, *aside_value = nullptr, *aside_traceback = nullptr;
  if (value) {
    text = format_with_traceback_module(type, value, traceback);
    if (!text) PyErr_Fetch(&aside_type, &aside_value, &aside_traceback);
  }
  if (!text) text = format_exception_fallback(type, value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);

  bool handed_back = false;
  if (text) {
    if (get_unicode_view(text, out_view)) {
      *out_text = text;
      handed_back = true;
    } else {
      Py_DECREF(text);
    }
  }
  if (aside_type) {
    if (PyErr_Occurred()) {
      Py_XDECREF(aside_type);
      Py_XDECREF(aside_value);
      Py_XDECREF(aside_traceback);
    } else {
      PyErr_Restore(aside_type, aside_value, aside_traceback);
    }
  }
  if (PyErr_Occurred()) PyErr_WriteUnraisable(g_names.FormatCallbackException);
  return handed_back ? 0 : -1;
}

void* build_u16_string(const char16_t* units, int32_t count) {
  if (count < 0 || (!units && count > 0)) return nullptr;
  // No exception may leave a callback that .NET called: a failed allocation
  // is the null result.
  try {
    return new NativeU16String(units, units + count);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void free_u16_string(void* native) { delete static_cast<NativeU16String*>(native); }

PyObject* build_py_str(const char16_t* units, int32_t count) {
  if (count < 0 || (!units && count > 0)) {
    PyErr_BadInternalCall();
    return nullptr;
  }
  int byte_order = -1;  // little-endian; a leading U+FEFF stays a character
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), static_cast<Py_ssize_t>(count) * 2, "strict",
                               &byte_order);
}

PyObject* build_py_str_unraisable(const char16_t* units, int32_t count) {
  PyObject* str = build_py_str(units, count);
  if (!str && PyErr_Occurred()) PyErr_WriteUnraisable(g_names.FormatCallbackException);
  return str;
}

PyObject* build_py_bytearray(const uint8_t* data, int32_t length) {
  if (length < 0) length = 0;
  if (!data && length > 0) {
    // The interpreter would hand out uninitialised memory for a null source.
    PyErr_BadInternalCall();
    return nullptr;
  }
  return PyByteArray_FromStringAndSize(reinterpret_cast<const char*>(data), length);
}
