#include "object_api_callbacks.h"

namespace {

void add_reference(PyObject* obj) { Py_XINCREF(obj); }
void drop_reference(PyObject* obj) { Py_XDECREF(obj); }

const PyObjApiCallbacks kObjApiCallbacks = {new_none_reference, add_reference, drop_reference};

}  // namespace

PyObject* new_none_reference() {
  Py_INCREF(Py_None);
  return Py_None;
}

const PyObjApiCallbacks* get_obj_api_callbacks() { return &kObjApiCallbacks; }
