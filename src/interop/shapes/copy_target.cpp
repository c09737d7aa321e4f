/*
 * Screens a copy destination and raises TypeError for a sequence that is no wrapper.
 */
#include "copy_target.h"

#include "wrapper_object.h"

namespace shapes {

bool refuse_copy_target(PyObject* value) {
  // PySequence_Check also accepts str and tuple, but not dict.
  if (value == Py_None || is_object_wrapper(value) || !PySequence_Check(value)) return false;
  PyErr_Format(PyExc_TypeError, "copy_to() writes into a .NET array, not into '%.200s'", Py_TYPE(value)->tp_name);
  return true;
}

}  // namespace shapes
