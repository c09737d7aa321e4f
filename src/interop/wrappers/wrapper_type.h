// The making of a wrapper type object from what its kind needs.
#pragma once

#include <Python.h>

#include "wrapper_object.h"

namespace shapes {

struct WrapperTypeSpec {
  const char* name;
  bool value_type;
  PyTypeObject* base;
  newfunc tp_new;
  initproc tp_init;
  PyMethodDef* methods;
  PyGetSetDef* getset;
  getiterfunc iter;
  PySequenceMethods* sequence = nullptr;  // the item slot of an indexer, or a collection's list slots
  PyMappingMethods* mapping = nullptr;    // a collection's subscripts
  iternextfunc iternext = nullptr;        // iterator types
  bool own_repr = true;                   // false: the interpreter's default text (interop and iterator types)
  Py_ssize_t basicsize = sizeof(NetWrapperObject);  // a larger instance (the stream wrapper's closed flag)
};

// A static wrapper type object (default flags, the shared slots of its kind):
// every wrapper type of the module, generated or interop, is built here.
PyTypeObject make_wrapper_type(const WrapperTypeSpec& spec);

}  // namespace shapes
