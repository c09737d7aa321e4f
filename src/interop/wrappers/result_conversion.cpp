#include "result_conversion.h"

#include "bridge_hosts.h"
#include "type_registry.h"
#include "wrapper_object.h"

namespace {

// The Python object of a kind-2 result: .NET handed over a new reference,
// which the result takes over.
PyObject* handed_back_object(const ReturnedRef& ref) {
  PyObject* obj = reinterpret_cast<PyObject*>(static_cast<uintptr_t>(ref.handle));
  if (!obj) Py_RETURN_NONE;
  return obj;
}

// The registered type of the reference's runtime type, or null. When .NET
// raised while naming the type, the handle goes back and *failed is set.
PyTypeObject* registered_type(const ReturnedRef& ref, bool value_handle, bool* failed) {
  PyTypeObject* registered = find_returned_type(ref);
  *failed = PyErr_Occurred() != nullptr;
  if (*failed) release_handle_keep_error(ref.handle, value_handle);
  return registered;
}

// The empty argument tuple of the construction slot, made once and kept
// (borrowed by every caller): wrapping a result builds no tuple.
PyObject* empty_tuple() {
  static PyObject* kept = nullptr;
  if (!kept) kept = PyTuple_New(0);  // null: MemoryError pending, tried again next time
  return kept;
}

}  // namespace

void release_handle_keep_error(uint64_t handle, bool value_handle) {
  if (handle == 0) return;
  PyObject *error_type, *value, *traceback;
  PyErr_Fetch(&error_type, &value, &traceback);
  if (value_handle) {
    exchange_host_free_stc_instance(handle);
  } else {
    exchange_host_free_instance(handle);
  }
  // The error that kept the handle from being wrapped wins; without one, the
  // release's own error (a bad handle) stays.
  if (error_type) PyErr_Restore(error_type, value, traceback);
}

PyObject* create_wrapper_for_handle(PyTypeObject* type, uint64_t handle) {
  PyObject* wrapper = nullptr;
  if (!type->tp_new) {
    PyErr_Format(PyExc_TypeError, "cannot create '%s' instances", type->tp_name);
  } else if (PyObject* no_args = empty_tuple()) {
    wrapper = type->tp_new(type, no_args, nullptr);
  }
  if (!wrapper) {
    release_handle_keep_error(handle, type->tp_dealloc == struct_wrapper_dealloc);
    return nullptr;
  }
  set_wrapper_handle(wrapper, handle);
  return wrapper;
}

PyObject* wrap_returned_interface(const ReturnedRef& ref, PyTypeObject* declared) {
  if (ref.handle == 0) Py_RETURN_NONE;
  bool failed = false;
  PyTypeObject* registered = registered_type(ref, false, &failed);
  if (failed) return nullptr;
  PyTypeObject* chosen = registered && has_implicit_interface(registered, declared) ? registered : declared;
  return create_wrapper_for_handle(chosen, ref.handle);
}

PyObject* wrap_returned_variant_interface(const ReturnedValue& value, PyTypeObject* declared) {
  if (value.ref.handle == 0) Py_RETURN_NONE;
  if (value.kind == kReturnedPyObject) return handed_back_object(value.ref);
  bool failed = false;
  PyTypeObject* registered = registered_type(value.ref, value.kind == kReturnedValueType, &failed);
  if (failed) return nullptr;
  if (registered && has_implicit_interface(registered, declared)) {
    return create_wrapper_for_handle(registered, value.ref.handle);
  }
  uint64_t handle = value.ref.handle;
  if (value.kind == kReturnedValueType) {
    // The interface wrapper is a reference-type wrapper: it holds a boxed copy,
    // and the value handle, taken over like any result, goes back at once.
    handle = exchange_host_box_stc_target(value.ref.handle);
    release_handle_keep_error(value.ref.handle, /*value_handle=*/true);
    if (PyErr_Occurred()) {
      if (handle != 0) release_handle_keep_error(handle, false);
      return nullptr;
    }
    if (handle == 0) Py_RETURN_NONE;
  }
  return create_wrapper_for_handle(declared, handle);
}

namespace {

// The registered runtime type whenever there is one, else the declared type.
PyObject* wrap_as_registered_or_declared(const ReturnedValue& value, PyTypeObject* declared) {
  if (value.ref.handle == 0) Py_RETURN_NONE;
  if (value.kind == kReturnedPyObject) return handed_back_object(value.ref);
  bool failed = false;
  PyTypeObject* registered = registered_type(value.ref, value.kind == kReturnedValueType, &failed);
  if (failed) return nullptr;
  return create_wrapper_for_handle(registered ? registered : declared, value.ref.handle);
}

}  // namespace

PyObject* wrap_returned_variant_object(const ReturnedValue& value, PyTypeObject* declared) {
  return wrap_as_registered_or_declared(value, declared);
}

PyObject* wrap_returned_object_kind(const ReturnedValue& value, PyTypeObject* declared) {
  // Only a value-type object is worth asking .NET about; a reference-type
  // array list is wrapped as the declared type without a lookup.
  if (value.kind != kReturnedValueType) {
    if (value.ref.handle == 0) Py_RETURN_NONE;
    if (value.kind == kReturnedPyObject) return handed_back_object(value.ref);
    return create_wrapper_for_handle(declared, value.ref.handle);
  }
  return wrap_as_registered_or_declared(value, declared);
}

extern "C" PyObject* wrap_handle_by_type_key(uint64_t handle, uint64_t type_key) {
  if (handle == 0) Py_RETURN_NONE;
  PyTypeObject* type = find_type_by_key(handle, type_key);
  if (!type) {
    // An exception .NET raised while naming the type is the failure to
    // report: it stays pending instead of "unknown wrapper type".
    const bool net_failed = PyErr_Occurred() != nullptr;
    release_handle_keep_error(handle, false);
    if (!net_failed) PyErr_SetString(PyExc_TypeError, "unknown wrapper type");
    return nullptr;
  }
  return create_wrapper_for_handle(type, handle);
}

extern "C" int32_t wrap_handle_by_type_key_status(uint64_t handle, uint64_t type_key, PyObject** out) {
  if (handle == 0) {
    Py_INCREF(Py_None);
    *out = Py_None;
    return 1;
  }
  PyTypeObject* type = find_type_by_key(handle, type_key);
  if (!type) {
    release_handle_keep_error(handle, false);
    if (!PyErr_Occurred()) return 0;
    *out = nullptr;
    return -1;
  }
  PyObject* wrapper = create_wrapper_for_handle(type, handle);
  *out = wrapper;
  return wrapper ? 1 : -1;
}

extern "C" PyObject* build_py_char(char16_t unit) {
  // A .NET char is any UTF-16 code unit: an unpaired surrogate becomes that
  // code point, as in the strings .NET hands back.
  int byte_order = -1;  // little-endian
  const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)};
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(bytes), 2, "surrogatepass", &byte_order);
}
