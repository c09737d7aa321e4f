// The wrapper object: a Python object that holds one opaque .NET handle, the
// two wrapper kinds and how code recognises them, the type-dictionary markers
// written at module initialization, and the slots and methods that every
// wrapper type shares.
#pragma once

#include <Python.h>

#include <cstdint>

#include "bridge_hosts.h"  // InteropArg

// The instance record of every wrapper type. The wrapper owns `handle` (0:
// holds nothing) and gives it back to .NET exactly once, at deallocation.
struct NetWrapperObject {
  PyObject_HEAD
  uint64_t handle;
};

// Wrapper kinds, as read from the type dictionary and as handed to .NET in the
// kind field of an argument record.
enum WrapperKind : int32_t {
  kReferenceWrapper = 0,  // `_varnox_clr_host` is None
  kValueWrapper = 1,      // `_varnox_clr_host` is Ellipsis
};

inline uint64_t wrapper_handle(PyObject* obj) { return reinterpret_cast<NetWrapperObject*>(obj)->handle; }
inline void set_wrapper_handle(PyObject* obj, uint64_t handle) {
  reinterpret_cast<NetWrapperObject*>(obj)->handle = handle;
}

// True when the type has the NetWrapperObject layout: it, or a type it derives
// from, was marked by mark_object_type or mark_struct_type, or releases its
// instances with one of the shared release slots. A Python class that merely
// sets `_varnox_clr_host` in its dictionary is no wrapper.
bool type_has_wrapper_layout(PyTypeObject* type);

// Kind tests and reference readers. All take a borrowed object and never raise.
// A wrapper is an object of a type with the wrapper layout whose own dictionary
// holds `_varnox_clr_host` = None (kind 0) or Ellipsis (kind 1).
bool get_wrapper_kind(PyObject* obj, int32_t* kind);
bool is_object_wrapper(PyObject* obj);
// The kind told by the type's release slot (the shared reference or value one).
bool get_builtin_wrapper_kind(PyObject* obj, int32_t* kind);
// Both tests writing the kind field of an argument record; the caller fills
// the payload itself.
inline bool get_wrapper_kind(PyObject* obj, InteropArg* ref) { return get_wrapper_kind(obj, &ref->kind); }
inline bool get_builtin_wrapper_kind(PyObject* obj, InteropArg* ref) {
  return get_builtin_wrapper_kind(obj, &ref->kind);
}
// None: true with the payload 0 (the kind is left as the caller set it; callers
// start from {0, 0}); a wrapper: true with its kind and handle; else false.
bool get_wrapper_ref_or_none(PyObject* obj, InteropArg* ref);
// As above, but None is refused.
bool get_wrapper_ref(PyObject* obj, InteropArg* ref);
// The handle of a reference-type wrapper; false (handle untouched) otherwise.
bool get_object_handle(PyObject* obj, uint64_t* handle);

// Set membership in the type's own dictionary: the entry must be a set (or a
// subclass); a failing membership test is cleared and counts as false.
bool type_dict_set_contains(PyTypeObject* type, PyObject* key, PyObject* item);
bool has_additional_interface(PyObject* obj, PyTypeObject* interface_type);
bool has_implicit_interface(PyTypeObject* type, PyTypeObject* declared_type);

// Marker setters for readied types: true, or false with the Python error
// pending (the initializer then raises its own ImportError with the code
// noted at each).
bool mark_object_type(PyTypeObject* type);                  // -1016
bool mark_struct_type(PyTypeObject* type);                  // -1016
bool set_castable_marker(PyTypeObject* type, PyObject* value);  // -1021
// `count` further arguments, each a PyTypeObject*.
bool set_additional_interfaces(PyTypeObject* type, int count, ...);  // -1017
bool set_implicit_interfaces(PyTypeObject* type, int count, ...);    // -1018
// A new set of the `count` types stored in the type dictionary under `key`.
bool store_type_set(PyTypeObject* type, PyObject* key, int count, PyTypeObject* const* types);

// Shared slots of reference-type wrappers.
void object_wrapper_dealloc(PyObject* self);
PyObject* object_wrapper_richcompare(PyObject* self, PyObject* other, int op);
Py_hash_t object_wrapper_hash(PyObject* self);
PyObject* object_wrapper_repr(PyObject* self);
PyObject* object_wrapper_get_type(PyObject* self, PyObject* unused);  // METH_NOARGS

// The same for value-type wrappers.
void struct_wrapper_dealloc(PyObject* self);
PyObject* struct_wrapper_richcompare(PyObject* self, PyObject* other, int op);
Py_hash_t struct_wrapper_hash(PyObject* self);
PyObject* struct_wrapper_repr(PyObject* self);
PyObject* struct_wrapper_get_type(PyObject* self, PyObject* unused);  // METH_NOARGS

// tp_init of every type without a public constructor: TypeError
// "type has no available constructor".
int wrapper_init_forbidden(PyObject* self, PyObject* args, PyObject* kwargs);

// `__enter__` (METH_NOARGS): the object itself.
PyObject* wrapper_enter(PyObject* self, PyObject* unused);
// The same as an iteration slot (tp_iter) of iterator types.
PyObject* wrapper_iter_self(PyObject* self);
// `__exit__` (METH_VARARGS, arguments ignored): disposes the .NET object,
// keeps the handle; None, or NULL when .NET raised.
PyObject* wrapper_exit(PyObject* self, PyObject* args);
// `_cast_from` (METH_O): always the failed CastResult.
PyObject* wrapper_cast_from(PyObject* self, PyObject* arg);

// Method-table entries of the shared methods, for the types' tables.
#define VARNOX_GET_TYPE_METHOD {"get_type", object_wrapper_get_type, METH_NOARGS, nullptr}
#define VARNOX_STRUCT_GET_TYPE_METHOD {"get_type", struct_wrapper_get_type, METH_NOARGS, nullptr}
#define VARNOX_CAST_FROM_METHOD {"_cast_from", wrapper_cast_from, METH_O, nullptr}
#define VARNOX_ENTER_METHOD {"__enter__", wrapper_enter, METH_NOARGS, nullptr}
#define VARNOX_EXIT_METHOD {"__exit__", wrapper_exit, METH_VARARGS, nullptr}

// Builds a fresh list item by item: calls `callable` with `args` (taking the
// tuple over); the result goes into slot `index` of `list`. On failure the
// whole list is dropped. 0 or -1.
int list_store_call_result(PyObject* list, Py_ssize_t index, PyObject* callable, PyObject* args);
