#include "init_errors.h"

#include <cstdarg>

namespace {

void raise_chained_v(PyObject* exc, const char* format, va_list args) {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback && value) PyException_SetTraceback(value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);

  PyErr_FormatV(exc, format, args);

  PyObject *new_type, *new_value, *new_traceback;
  PyErr_Fetch(&new_type, &new_value, &new_traceback);
  PyErr_NormalizeException(&new_type, &new_value, &new_traceback);
  if (value && new_value) {
    Py_INCREF(value);
    PyException_SetCause(new_value, value);    // steals a reference
    PyException_SetContext(new_value, value);  // steals the other
  } else {
    Py_XDECREF(value);
  }
  PyErr_Restore(new_type, new_value, new_traceback);
}

}  // namespace

void raise_import_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (PyErr_Occurred()) {
    raise_chained_v(PyExc_ImportError, format, args);
  } else {
    PyErr_FormatV(PyExc_ImportError, format, args);
  }
  va_end(args);
}

void raise_chained(PyObject* exc, const char* format, ...) {
  va_list args;
  va_start(args, format);
  raise_chained_v(exc, format, args);
  va_end(args);
}

void raise_module_load_error(const char* module_name, int code) {
  raise_import_error("One or more errors occurred while loading the module '%s' (%i)", module_name, code);
}

void raise_submodule_init_error(int code, const char* parent_name, const char* submodule_name) {
  raise_import_error("Module initialization internal error (%i) <%s,%s>", code, parent_name, submodule_name);
}

void raise_module_init_error(int code, const char* module_name) {
  raise_import_error("Module initialization internal error (%i) <%s>", code, module_name);
}

void raise_type_add_error(int code, const char* first_name, const char* second_name) {
  raise_import_error("Type initialization internal error (%i) <%s,%s>", code, first_name, second_name);
}

void raise_type_init_error(int code, const char* type_name) {
  raise_import_error("Type initialization internal error (%i) <%s>", code, type_name);
}

int ready_and_add_type(PyObject* module, PyTypeObject* type, const char* attribute_name) {
  if (PyType_Ready(type) < 0) {
    raise_type_init_error(kInitReadyType, type->tp_name);
    return -1;
  }
  Py_INCREF(type);
  if (PyModule_AddObject(module, attribute_name, reinterpret_cast<PyObject*>(type)) < 0) {
    const char* module_name = PyModule_GetName(module);
    raise_type_add_error(kInitAddType, module_name ? module_name : "?", type->tp_name);
    Py_DECREF(type);
    return -1;
  }
  return 0;
}
