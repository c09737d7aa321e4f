/*
 * Ends a delegate call by turning its raw result into a Python object. Plain scalars and records
 * own nothing, so a pending error simply drops them, while handles and references are released
 * first. Without an error the result goes on to the builder or wrapper of its kind, and
 * finish_with_outs then joins it with the out values.
 */
#include "value_kinds.h"

#include "class_shape.h"
#include "interop_types.h"
#include "result_conversion.h"
#include "sibling_capsules.h"

namespace shapes {
namespace {

// A null `value` is fine here: with an error pending there may be no reference to drop.
bool failed(void* value) {
  if (!PyErr_Occurred()) return false;
  Py_XDECREF(static_cast<PyObject*>(value));
  return true;
}

// `ref.handle` carries either a PyObject pointer or a .NET handle, and `kind` decides which
// release fits.
void discard(const ReturnedValue& value) {
  if (value.kind == kReturnedPyObject)
    Py_XDECREF(reinterpret_cast<PyObject*>(static_cast<uintptr_t>(value.ref.handle)));
  else
    release_handle_keep_error(value.ref.handle, value.kind == kReturnedValueType);
}

}  // namespace

int convert_color_arg(PyObject* value, void* out) { return g_color_api.convert(value, out); }

int convert_size_arg(PyObject* value, void*) { return cannot_build("Size", value); }

PyObject* finish_char(uint16_t value) {
  if (PyErr_Occurred()) return nullptr;
  return build_py_char(static_cast<char16_t>(value));
}

// The error test must come before the null test, or a null that came with an exception would be
// returned as None while the error is still pending.
PyObject* finish_object(void* value) {
  if (failed(value)) return nullptr;
  if (!value) Py_RETURN_NONE;
  return static_cast<PyObject*>(value);
}

PyObject* finish_datetime(const DateTimeRecord& record) {
  if (PyErr_Occurred()) return nullptr;
  return build_py_datetime(&record);
}

PyObject* finish_timespan(int64_t ticks) {
  if (PyErr_Occurred()) return nullptr;
  return build_py_timedelta(ticks);
}

PyObject* finish_decimal(const NetDecimal& value) {
  if (PyErr_Occurred()) return nullptr;
  return build_py_decimal(&value);
}

PyObject* finish_guid(const uint8_t* bytes16) {
  if (PyErr_Occurred()) return nullptr;
  return build_py_guid(bytes16);
}

PyObject* finish_color(const uint8_t* record8) {
  if (PyErr_Occurred()) return nullptr;
  return g_color_api.build(record8);
}

PyObject* finish_size(const uint8_t* record8) {
  if (PyErr_Occurred()) return nullptr;
  return g_size_build(record8);
}

PyObject* finish_enum(int32_t value, PyObject* (*from_int)(int32_t)) {
  if (PyErr_Occurred()) return nullptr;
  return from_int(value);
}

PyObject* finish_handle(uint64_t handle, PyTypeObject* declared) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(handle, false);
    return nullptr;
  }
  return wrap_object_handle(handle, declared);
}

// Differs from finish_handle only on the error path, where the flag marks the handle as a value
// type's.
PyObject* finish_value_handle(uint64_t handle, PyTypeObject* declared) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(handle, true);
    return nullptr;
  }
  return wrap_object_handle(handle, declared);
}

PyObject* finish_wrapped(uint64_t handle, PyObject* (*wrap)(uint64_t)) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(handle, false);
    return nullptr;
  }
  return wrap(handle);
}

PyObject* finish_interface(const ReturnedRef& ref, PyTypeObject* declared) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(ref.handle, false);
    return nullptr;
  }
  return wrap_returned_interface(ref, declared);
}

PyObject* finish_stream(const ReturnedValue& value) {
  if (PyErr_Occurred()) {
    discard(value);
    return nullptr;
  }
  return wrap_returned_variant_object(value, &StreamWrapper_Type);
}

PyObject* finish_array_list(const ReturnedValue& value) {
  if (PyErr_Occurred()) {
    discard(value);
    return nullptr;
  }
  return wrap_returned_object_kind(value, &ArrListWrapper_Type);
}

PyObject* finish_enumerator(const ReturnedValue& value) {
  if (PyErr_Occurred()) {
    discard(value);
    return nullptr;
  }
  return wrap_returned_variant_interface(value, &IterWrapper_Type);
}

// A null `result` or value means that its finisher failed with an error pending. All of them are
// checked before the first list is touched, so a failed conversion leaves every list unchanged.
PyObject* finish_with_outs(PyObject* result, PyObject* const* lists, PyObject* const* values, int count) {
  bool ok = result != nullptr;
  for (int i = 0; i < count; ++i) ok = ok && values[i];
  if (!ok) {
    Py_XDECREF(result);
    for (int i = 0; i < count; ++i) Py_XDECREF(values[i]);
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    if (set_out_arg_value(lists[i], values[i]) < 0) {  // steals the value
      // Values up to and including `i` are already stolen, so only the later ones are still owned
      // here. With three values and a failure at i = 1, values[2] and `result` are released, while
      // lists[0] has already been written.
      for (int j = i + 1; j < count; ++j) Py_DECREF(values[j]);
      Py_DECREF(result);
      return nullptr;
    }
  }
  return result;
}

int setter_status() { return PyErr_Occurred() ? -1 : 0; }

}  // namespace shapes
