// The value readers, value builders and buffer functions of the static
// callback table that are not date, decimal or GUID forms, and the string
// and bytearray builders of the single callbacks.
#include "value_callbacks.h"

#include <cstring>

#include "interned_names.h"
#include "python_compat.h"
#include "result_conversion.h"

static_assert(sizeof(Py_buffer) == 80, "the buffer record size is part of the wire format");

int32_t read_str_view(PyObject* str, StringView* out) {
  if (!PyUnicode_Check(str)) {
    PyErr_Format(PyExc_TypeError, "can't build String from '%s'", Py_TYPE(str)->tp_name);
    return 0;
  }
  return get_unicode_view(str, out);
}

uint8_t read_truth(PyObject* value) {
  // A raising truth test answers 1 and leaves its error for .NET's check.
  return PyObject_IsTrue(value) == 0 ? 0 : 1;
}

int32_t read_integer(PyObject* value, int64_t* out) {
  // The 32-bit step of the native long conversion and its 64-bit retry are
  // one conversion here, where long is 64 bits: the range decides the kind.
  // The conversion takes what has __index__ on every build (a float is no
  // integer, though the interpreters before 3.10 would truncate it).
  const long long signed_value = long_as_long_long(value);
  if (!(signed_value == -1 && PyErr_Occurred())) {
    *out = signed_value;
    return signed_value >= INT32_MIN && signed_value <= INT32_MAX ? 1 : 2;
  }
  PyErr_Clear();
  const unsigned long long unsigned_value = PyLong_AsUnsignedLongLong(value);  // int objects only
  if (!(unsigned_value == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
    *out = static_cast<int64_t>(unsigned_value);
    return 3;
  }
  PyErr_Clear();
  PyErr_Format(PyExc_TypeError, "can't build integer value from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

int32_t read_double(PyObject* value, double* out) {
  const double number = PyFloat_AsDouble(value);
  if (number == -1.0 && PyErr_Occurred()) return 0;
  *out = number;
  return 1;
}

PyObject* build_bool(uint32_t byte) { return PyBool_FromLong((byte & 0xFF) != 0); }
PyObject* build_int32(int32_t value) { return PyLong_FromLong(value); }
PyObject* build_uint32(uint32_t value) { return PyLong_FromUnsignedLong(value); }
PyObject* build_int64(int64_t value) { return PyLong_FromLongLong(value); }
PyObject* build_uint64(uint64_t value) { return PyLong_FromUnsignedLongLong(value); }
PyObject* build_double(double value) { return PyFloat_FromDouble(value); }

PyObject* build_py_char_callback(char16_t unit) { return build_py_char(unit); }

int32_t buffer_record_size() { return static_cast<int32_t>(sizeof(Py_buffer)); }

void buffer_record_init(Py_buffer* record) { std::memset(record, 0, sizeof *record); }

int32_t buffer_acquire(PyObject* value, Py_buffer* record, ByteArrayView* view) {
  // A simple request: an object that cannot give its bytes as one block
  // (a strided memoryview, say) refuses it. An exporter that still hands out
  // a non-contiguous layout is refused below, with the record held.
  if (PyObject_GetBuffer(value, record, PyBUF_SIMPLE) < 0) {
    PyErr_SetString(PyExc_BufferError, "can't get internal buffer");
    return 0;
  }
  view->held = 1;
  if (!PyBuffer_IsContiguous(record, 'C')) {
    PyErr_SetString(PyExc_BufferError, "buffer is not contiguous");
    return 0;
  }
  if (record->len > INT32_MAX) {
    PyErr_SetString(PyExc_BufferError, "buffer is too long");
    return 0;
  }
  view->length = static_cast<int32_t>(record->len);
  view->data = record->buf;
  return 1;
}

void buffer_release(Py_buffer* record) { PyBuffer_Release(record); }

PyObject* build_py_str(const char16_t* units, int32_t count) {
  if (count < 0 || (!units && count > 0)) {
    PyErr_BadInternalCall();
    return nullptr;
  }
  // Little-endian; a leading U+FEFF stays a character. A .NET string may
  // hold unpaired surrogates, which pass as the code points they are, so
  // that the text comes back to .NET unchanged.
  int byte_order = -1;
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(units), static_cast<Py_ssize_t>(count) * 2,
                               "surrogatepass", &byte_order);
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
