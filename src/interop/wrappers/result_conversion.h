// Turning what a delegate returned into a Python value: wrappers for returned
// handles (of the declared type or of the registered runtime type), the
// handle-wrapping builders .NET calls, and the one-character builder.
//
// Every wrapping operation takes the handle over: on success the new wrapper
// owns it; on failure it goes back to .NET at once.
#pragma once

#include <Python.h>

#include <cstdint>

#include "returned_ref.h"

// A new wrapper of `type` holding the handle: the type's construction slot
// (with its status check) runs with no arguments; on failure the handle is
// released (through the value-handle release for value-type wrappers) and
// NULL returned with the construction's error pending. The handle must not be 0.
PyObject* create_wrapper_for_handle(PyTypeObject* type, uint64_t handle);

// Gives a handle that no wrapper will hold back to .NET (ExchangeHost
// FreeInstance, or the value-handle release for value handles), leaving a
// pending Python error in place; a null handle is left alone. Every path that
// drops an unwrapped handle releases it through here.
void release_handle_keep_error(uint64_t handle, bool value_handle);

// None for a null handle, else a wrapper of exactly `declared`.
inline PyObject* wrap_object_handle(uint64_t handle, PyTypeObject* declared) {
  if (handle == 0) Py_RETURN_NONE;
  return create_wrapper_for_handle(declared, handle);
}
// Interface results: the registered runtime type when it lists `declared` in
// its `_implicit_interfaces`, else `declared`.
PyObject* wrap_returned_interface(const ReturnedRef& ref, PyTypeObject* declared);
// As above for a ReturnedValue: kind 2 gives the Python object back; a value
// object that falls back to `declared` is boxed first.
PyObject* wrap_returned_variant_interface(const ReturnedValue& value, PyTypeObject* declared);
// Stream results: kind 2 gives the Python object back; else the registered
// runtime type when there is one, else `declared`.
PyObject* wrap_returned_variant_object(const ReturnedValue& value, PyTypeObject* declared);
// Array-list results: kind 1 looks the registered runtime type up, kind 0
// takes `declared`, kind 2 gives the Python object back.
PyObject* wrap_returned_object_kind(const ReturnedValue& value, PyTypeObject* declared);
// The same for the address of the record the delegate filled.
inline PyObject* wrap_returned_object_kind(const ReturnedValue* value, PyTypeObject* declared) {
  return wrap_returned_object_kind(*value, declared);
}

extern "C" {
// Builder of the static callback table: a wrapper of the registered runtime
// type, or NULL with TypeError "unknown wrapper type" (the handle is freed).
PyObject* wrap_handle_by_type_key(uint64_t handle, uint64_t type_key);
// With a status: 1 done (*out set), 0 type unknown (handle freed, no error,
// *out untouched), -1 construction failed (handle freed, *out null, error
// pending).
int32_t wrap_handle_by_type_key_status(uint64_t handle, uint64_t type_key, PyObject** out);
// A one-character str from one UTF-16 code unit (an unpaired surrogate is
// that code point); NULL only when memory is exhausted.
PyObject* build_py_char(char16_t unit);
}
