#include "overload_probe.h"

#include "python_compat.h"

namespace shapes {

namespace {

// Values of the interpreter's own immutable and container types, which no
// wrapper or callback converter takes for a class or an enumeration.
bool is_builtin_value(PyObject* value) {
  return PyLong_CheckExact(value) || PyBool_Check(value) || PyFloat_CheckExact(value) ||
         PyUnicode_CheckExact(value) || PyBytes_CheckExact(value) || PyList_CheckExact(value) ||
         PyTuple_CheckExact(value) || PyDict_CheckExact(value);
}

}  // namespace

bool probe_rejects_keywords(const OverloadProbe& overload, PyObject* args, PyObject* kwargs) {
  const Py_ssize_t positional = PyTuple_GET_SIZE(args);
  const Py_ssize_t keywords = kwargs ? PyDict_GET_SIZE(kwargs) : 0;
  if (positional + keywords > overload.count) return true;
  Py_ssize_t keywords_used = 0;
  for (int i = 0; i < overload.count; ++i) {
    PyObject* value = nullptr;
    if (i < positional) {
      value = PyTuple_GET_ITEM(args, i);
    } else {
      value = keywords ? PyDict_GetItemString(kwargs, overload.params[i].keyword) : nullptr;  // borrowed
      if (!value) return true;  // a required argument is missing
      ++keywords_used;
    }
    const int step = probe_step(overload.params[i], value);
    if (step >= 0) return step != 0;
  }
  // A keyword left over names no parameter or one already given by position.
  return keywords_used != keywords;
}

Probe probe_variant(PyObject* value) {
  return value == Py_None || is_builtin_value(value) ? Probe::kPure : Probe::kEffects;
}

Probe probe_array(PyObject* value) {
  if (value == Py_None || PyList_CheckExact(value) || PyTuple_CheckExact(value) || PyUnicode_CheckExact(value) ||
      PyBytes_CheckExact(value)) {
    return Probe::kPure;
  }
  if (PyLong_CheckExact(value) || PyBool_Check(value) || PyFloat_CheckExact(value) || PyDict_CheckExact(value)) {
    return Probe::kFails;
  }
  return Probe::kEffects;
}

Probe probe_instance_of(PyObject* value, PyTypeObject* type) {
  if (value == Py_None || PyObject_TypeCheck(value, type)) return Probe::kPure;
  return is_builtin_value(value) ? Probe::kFails : Probe::kEffects;
}

Probe probe_exact_of(PyObject* value, PyTypeObject* type) {
  if (value == Py_None || Py_TYPE(value) == type) return Probe::kPure;
  return is_builtin_value(value) ? Probe::kFails : Probe::kEffects;
}

}  // namespace shapes
