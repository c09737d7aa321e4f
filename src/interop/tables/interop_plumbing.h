// The type plumbing of the interop base types: the static methods `_type_of`,
// `_cast_to`, `_cast_as`, `_is_assignable` and `_reinterpret_obj` of the ten
// types with a delegate table. Each checks its type's status and calls the
// `btp_` members of its own table; the interface types refuse
// `_reinterpret_obj` without asking .NET.
#pragma once

#include <Python.h>

#include "wrapper_object.h"

// Per type: `_type_of` is METH_NOARGS, the others METH_O; all METH_STATIC.
#define VARNOX_DECLARE_INTEROP_PLUMBING(Type)                  \
  PyObject* Type##_type_of(PyObject* unused, PyObject* none);  \
  PyObject* Type##_cast_to(PyObject* unused, PyObject* value); \
  PyObject* Type##_cast_as(PyObject* unused, PyObject* value); \
  PyObject* Type##_is_assignable(PyObject* unused, PyObject* value); \
  PyObject* Type##_reinterpret_obj(PyObject* unused, PyObject* value)

VARNOX_DECLARE_INTEROP_PLUMBING(IDisposableWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(IterWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(IterableWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(IColWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(IListWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(RoColBaseWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(ColBaseWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(ArrayWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(ArrListWrapper);
VARNOX_DECLARE_INTEROP_PLUMBING(StreamWrapper);

#undef VARNOX_DECLARE_INTEROP_PLUMBING

// The last six entries of a type's method table, in their fixed order
// (`_type_of`, `_cast_to`, `_cast_from`, `_is_assignable`, `_reinterpret_obj`,
// `_cast_as`); `get_type` (VARNOX_GET_TYPE_METHOD) stands right before them.
#define VARNOX_INTEROP_PLUMBING_METHODS(Type)                                                   \
  {"_type_of", Type##_type_of, METH_NOARGS | METH_STATIC, nullptr},                             \
      {"_cast_to", Type##_cast_to, METH_O | METH_STATIC, nullptr}, VARNOX_CAST_FROM_METHOD,     \
      {"_is_assignable", Type##_is_assignable, METH_O | METH_STATIC, nullptr},                  \
      {"_reinterpret_obj", Type##_reinterpret_obj, METH_O | METH_STATIC, nullptr},              \
      {"_cast_as", Type##_cast_as, METH_O | METH_STATIC, nullptr}
