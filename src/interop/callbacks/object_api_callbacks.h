// Reference management of the Python objects that .NET holds.
#pragma once

#include <Python.h>

struct PyObjApiCallbacks {
  PyObject* (*new_none_reference)();
  void (*add_reference)(PyObject* obj);
  void (*drop_reference)(PyObject* obj);
};

const PyObjApiCallbacks* get_obj_api_callbacks();

// A new reference to None, for delegates that return "no object".
PyObject* new_none_reference();
