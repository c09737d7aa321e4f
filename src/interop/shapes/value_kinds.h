// The value kinds of generated members: what holds a converted argument
// until the delegate call is over, and how each kind's delegate result
// becomes a Python value. Every finisher first tests for a pending Python
// error (a .NET exception arrives as one): then the delegate's result is
// ignored, and whatever it handed over (a handle, a new reference) is
// released.
#pragma once

#include <Python.h>

#include <cstdint>

#include "composite_converters.h"
#include "date_decimal_guid.h"
#include "returned_ref.h"

namespace shapes {

// Argument holders whose release matters.
struct BytesArg {
  ByteArrayArg value;
  BytesArg() { byte_array_arg_init(&value); }
  ~BytesArg() { byte_array_arg_release(&value); }
  BytesArg(const BytesArg&) = delete;
  BytesArg& operator=(const BytesArg&) = delete;
  const ByteArrayView* pass() { return byte_array_arg_view(&value); }
};

// An out or ref parameter: the incoming value, the converter's holder and
// the slot .NET writes the new value to.
template <typename In, typename Slot>
struct OutArg {
  In value{};
  Slot slot{};
  OutArgHolder holder;
  explicit OutArg(int (*convert)(PyObject*, void*)) : holder{nullptr, convert, &value} {}
};

// Converters of the kinds whose converter is a capsule slot.
int convert_color_arg(PyObject* value, void* out);  // 8-byte record
int convert_size_arg(PyObject* value, void* out);   // 8-byte record

// Result finishers: a new reference, or NULL with the error pending.
// The scalar ones are inline in the members, where they end every call.
inline PyObject* finish_void() {
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}
inline PyObject* finish_bool(uint8_t value) {
  if (PyErr_Occurred()) return nullptr;
  return PyBool_FromLong(value != 0);
}
inline PyObject* finish_integer(int64_t value) {
  if (PyErr_Occurred()) return nullptr;
  return PyLong_FromLongLong(value);
}
inline PyObject* finish_double(double value) {
  if (PyErr_Occurred()) return nullptr;
  return PyFloat_FromDouble(value);
}
PyObject* finish_char(uint16_t value);
// str, bytes and object results: the new reference .NET built (None for null).
PyObject* finish_object(void* value);
PyObject* finish_datetime(const DateTimeRecord& record);
PyObject* finish_timespan(int64_t ticks);
PyObject* finish_decimal(const NetDecimal& value);
PyObject* finish_guid(const uint8_t* bytes16);
PyObject* finish_color(const uint8_t* record8);
PyObject* finish_size(const uint8_t* record8);
PyObject* finish_enum(int32_t value, PyObject* (*from_int)(int32_t));
// A class or array handle of the declared type of this module.
PyObject* finish_handle(uint64_t handle, PyTypeObject* declared);
// A value-type handle.
PyObject* finish_value_handle(uint64_t handle, PyTypeObject* declared);
// A class of another module, wrapped by its `<Type>_wrap_handle`.
PyObject* finish_wrapped(uint64_t handle, PyObject* (*wrap)(uint64_t));
PyObject* finish_interface(const ReturnedRef& ref, PyTypeObject* declared);
PyObject* finish_stream(const ReturnedValue& value);
PyObject* finish_array_list(const ReturnedValue& value);
PyObject* finish_enumerator(const ReturnedValue& value);

// Out and ref parameters: after a successful call, `result` (stolen) and the
// new values (stolen, in parameter order) are all made first; then each value
// is written into its list. On any failure everything is released: NULL.
PyObject* finish_with_outs(PyObject* result, PyObject* const* lists, PyObject* const* values, int count);

// Property setters: -1 when a Python error is pending, else 0.
int setter_status();

}  // namespace shapes
