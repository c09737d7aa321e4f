// Python classes over an owned 64-bit .NET object handle (the durnett
// reflection classes, the kelvash image and printing classes).
#pragma once

#include <Python.h>

#include <cstdint>

namespace siblings {

struct HandleObject {
  PyObject_HEAD
  uint64_t handle;  // owned; released with the object
};

// Fills and readies the static type `type` as a class over an owned handle:
// not creatable from Python code, read-only attribute `handle`, repr
// "<name handle=0x...>", == and hash by handle. `base` (another handle class)
// may be NULL; `subclassable` lets other handle classes derive from it.
// Returns 0, or -1 with an error pending.
int ready_handle_type(PyTypeObject* type, const char* name, const char* doc, PyTypeObject* base,
                      bool subclassable);

// A new instance of `type` that owns `handle`; None for the null handle 0.
// On failure the handle is released and NULL returned with an error pending.
PyObject* wrap_handle(PyTypeObject* type, uint64_t handle);

// Whether `obj` is an instance of `type`; when it is, its handle is written.
bool handle_of(PyObject* obj, PyTypeObject* type, uint64_t* handle);

}  // namespace siblings
