// Argument converters for the scalar value kinds and for strings, and the
// small argument helpers of the hand-written protocol methods.
//
// Every convert_*_arg is an "O&" converter: it takes the Python value
// (borrowed) and the address of its target, and returns 1 after writing the
// target, or 0 with exactly one Python exception pending. The converters are
// strict: each refuses every value that belongs to another kind, so that an
// overload chain can try the next overload.
#pragma once

#include <Python.h>

#include <cstdint>

#include "python_compat.h"
#include "string_view.h"

// 1 for an integer argument, 0 for a value that is not one (no error set),
// -1 with an error pending. `bool` and members of enumeration classes are not
// integers; instances of other int subclasses are.
int is_integer_value(PyObject* value);

// Targets, by converter:
//   convert_bool_arg    uint8_t   0 or 1; exactly bool
//   convert_int16_arg   int16_t
//   convert_int32_arg   int32_t
//   convert_int64_arg   int64_t
//   convert_uint8_arg   uint8_t
//   convert_double_arg  double;   float or a subclass
//   convert_float_arg   float;    float or a subclass, rounded to 32 bits
//   convert_char_arg    char16_t  one UTF-16 code unit
//   convert_string_arg  StringView (None: length -1)
//
// The four that most arguments go through take their common values inline
// (where a converter is a constant, as in the generated overloads, the
// compiler folds it into the parse) and leave the rest to the general
// converter or the refusal out of line.
int convert_int16_arg(PyObject* value, void* out);
int convert_int64_arg(PyObject* value, void* out);
int convert_uint8_arg(PyObject* value, void* out);
int convert_float_arg(PyObject* value, void* out);
int convert_char_arg(PyObject* value, void* out);

// The refusals and general roads of the inline converters below.
[[gnu::cold]] int refuse_bool_arg(PyObject* value);
[[gnu::cold]] int refuse_string_arg(PyObject* value);
int convert_int32_arg_general(PyObject* value, void* out);
int convert_double_arg_general(PyObject* value, void* out);

// The value of an exact int of at most one digit (under 2**30 in size, so
// in the 32-bit range), read from the object itself; false for any other
// value, which takes the general road. Most integers that cross are such.
[[gnu::always_inline]] inline bool read_small_exact_int(PyObject* value, int32_t* out) {
  return PyLong_CheckExact(value) && exact_int_compact_value(value, out);
}

[[gnu::always_inline]] inline int convert_bool_arg(PyObject* value, void* out) {
  if (!PyBool_Check(value)) return refuse_bool_arg(value);
  *static_cast<uint8_t*>(out) = value == Py_True ? 1 : 0;
  return 1;
}

[[gnu::always_inline]] inline int convert_int32_arg(PyObject* value, void* out) {
  if (!read_small_exact_int(value, static_cast<int32_t*>(out))) return convert_int32_arg_general(value, out);
  return 1;
}

[[gnu::always_inline]] inline int convert_double_arg(PyObject* value, void* out) {
  if (!PyFloat_CheckExact(value)) return convert_double_arg_general(value, out);
  *static_cast<double*>(out) = PyFloat_AS_DOUBLE(value);
  return 1;
}

[[gnu::always_inline]] inline int convert_string_arg(PyObject* value, void* out) {
  StringView* view = static_cast<StringView*>(out);
  if (PyUnicode_Check(value)) return get_unicode_view(value, view);
  if (value != Py_None) return refuse_string_arg(value);
  *view = StringView{};
  return 1;
}

// The positional-argument count check of a method `name` (null: "function"):
// false when min <= given <= max; otherwise raises TypeError and returns true.
bool check_arg_count(Py_ssize_t given, const char* name, Py_ssize_t min, Py_ssize_t max);

// Item 0 of a non-empty positional tuple as an index: None keeps *index and
// gives true; a value with __index__ is stored (OverflowError beyond the
// machine range); anything else raises TypeError. False with an error pending.
bool parse_optional_index_arg(PyObject* args, Py_ssize_t* index);
// As parse_optional_index_arg for a value that is not None.
bool convert_index_arg(PyObject* value, Py_ssize_t* index);

// Slice unpacking and index adjustment with the interpreter's own results.
// The 3.6 interpreter has no public functions for them, so that build carries
// its own.
#if VARNOX_PY_OWN_SLICE_UNPACK
// 1 with *out set (None leaves it), clamped to the machine range; 0 with a
// TypeError pending for a value without __index__.
int slice_index_arg(PyObject* value, Py_ssize_t* out);
int slice_unpack(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step);
Py_ssize_t slice_adjust_indices(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t step);
#else
inline int slice_unpack(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step) {
  return PySlice_Unpack(slice, start, stop, step);
}
inline Py_ssize_t slice_adjust_indices(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t step) {
  return PySlice_AdjustIndices(length, start, stop, step);
}
#endif

// Slot 10 of the ListCallbacks group: the str as UTF-16 code units for .NET.
// On 1, *owner is a new reference to the bytes object that holds the units
// (.NET drops it after reading), *count the number of code units and *units
// points at the first one. 0 with an error pending.
extern "C" int32_t unicode_to_utf16_buffer(PyObject* value, PyObject** owner, int32_t* count,
                                           const char16_t** units);
