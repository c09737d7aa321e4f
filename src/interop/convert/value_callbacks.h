// The slot functions of the value reader, value builder and buffer groups of
// the static callback table that are not date, decimal or GUID forms (those
// are in date_decimal_guid.h). .NET calls them; the module calls some of them
// directly too.
#pragma once

#include <Python.h>

#include <cstdint>

#include "composite_converters.h"  // ByteArrayView
#include "native_string.h"
#include "string_view.h"

extern "C" {

int32_t read_str_view(PyObject* str, StringView* out);
// 1 when the object is true; 1 with the error pending when the test raised.
uint8_t read_truth(PyObject* value);
// 1: *out fits 32 signed bits; 2: 64 signed bits; 3: 64 unsigned bits (the
// bits stored); 0 with TypeError "can't build integer value from '%s'".
int32_t read_integer(PyObject* value, int64_t* out);
int32_t read_double(PyObject* value, double* out);

PyObject* build_bool(uint32_t byte);
PyObject* build_int32(int32_t value);
PyObject* build_uint32(uint32_t value);
PyObject* build_int64(int64_t value);
PyObject* build_uint64(uint64_t value);
PyObject* build_double(double value);
PyObject* build_py_char_callback(char16_t unit);
// A str of the UTF-16 code units; unpaired surrogates stay code points of
// their own, so every .NET string has a str that crosses back unchanged.
PyObject* build_py_str(const char16_t* units, int32_t count);
PyObject* build_py_str_unraisable(const char16_t* units, int32_t count);
PyObject* build_py_bytearray(const uint8_t* data, int32_t length);

// The interpreter's buffer record (Py_buffer) is 80 bytes; .NET allocates it.
int32_t buffer_record_size();
void buffer_record_init(Py_buffer* record);
// Borrows a read-only contiguous buffer of under 2^31 bytes into the record
// and fills the view: 1, or 0 with a BufferError pending. Once view->held is
// 1 the record must be released with buffer_release, whatever the result.
int32_t buffer_acquire(PyObject* value, Py_buffer* record, ByteArrayView* view);
void buffer_release(Py_buffer* record);

}  // extern "C"
