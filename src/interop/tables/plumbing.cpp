#include "plumbing.h"

#include "result_conversion.h"
#include "sibling_capsules.h"
#include "wrapper_object.h"

namespace shapes {
namespace {

// After a cast delegate: a pending error or a zero answer gives the out
// handle back; otherwise it is wrapped into the result.
PyObject* handle_cast_result(PyTypeObject* type, int32_t answer, uint64_t out) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(out, false);
    return nullptr;
  }
  if (answer == 0) {
    release_handle_keep_error(out, false);
    return failed_cast();
  }
  return successful_cast(answer, wrap_object_handle(out, type));
}

}  // namespace

PyObject* failed_cast() { return build_cast_result(0, nullptr); }

PyObject* successful_cast(int32_t answer, PyObject* object) {
  if (!object) return nullptr;
  PyObject* result = build_cast_result(answer, object);
  Py_DECREF(object);
  return result;
}

PyObject* call_type_of(NetDelegate<TypeOfFn> type_of) {
  uint64_t out = 0;
  type_of(&out);
  if (PyErr_Occurred()) {
    release_handle_keep_error(out, false);
    return nullptr;
  }
  return build_reflection_type(out);
}

PyObject* cast_by_record(NetDelegate<CastToFn> cast, PyTypeObject* type, PyObject* value, bool none_is_null) {
  InteropArg ref{0, 0};
  const bool passed = none_is_null ? get_wrapper_ref_or_none(value, &ref) : get_wrapper_ref(value, &ref);
  if (!passed) return failed_cast();
  uint64_t out = 0;
  const int32_t answer = cast(&ref, &out);
  return handle_cast_result(type, answer, out);
}

PyObject* cast_by_handle(NetDelegate<CastAsHandleFn> cast, PyTypeObject* type, PyObject* value) {
  uint64_t handle = 0;
  if (!get_object_handle(value, &handle)) return failed_cast();
  uint64_t out = 0;
  const int32_t answer = cast(handle, &out);
  return handle_cast_result(type, answer, out);
}

PyObject* assignable_by_record(NetDelegate<IsAssignableRefFn> is_assignable, PyObject* value) {
  InteropArg ref{0, 0};
  if (!get_wrapper_ref(value, &ref)) Py_RETURN_FALSE;
  const int32_t answer = is_assignable(&ref);
  if (PyErr_Occurred()) return nullptr;
  return PyBool_FromLong(answer != 0);
}

PyObject* assignable_by_handle(NetDelegate<IsAssignableHandleFn> is_assignable, PyObject* value) {
  uint64_t handle = 0;
  if (!get_object_handle(value, &handle)) Py_RETURN_FALSE;
  const int32_t answer = is_assignable(handle);
  if (PyErr_Occurred()) return nullptr;
  return PyBool_FromLong(answer != 0);
}

bool reinterpret_source(PyObject* value, uint64_t* handle) {
  if (reflection_object_to_handle(value, handle)) return true;
  PyErr_Clear();
  PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
               Py_TYPE(value)->tp_name);
  return false;
}

PyObject* reinterpret_as(NetDelegate<ReInterpretFn> reinterpret, PyTypeObject* type, PyObject* value,
                         bool value_type) {
  uint64_t handle = 0;
  if (!reinterpret_source(value, &handle)) return nullptr;
  uint64_t out = 0;
  reinterpret(handle, &out);
  if (PyErr_Occurred()) {
    release_handle_keep_error(out, value_type);
    return nullptr;
  }
  return wrap_object_handle(out, type);
}

PyObject* refuse_reinterpret(PyTypeObject* type, PyObject* value) {
  PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(value)->tp_name,
               type->tp_name);
  return nullptr;
}

}  // namespace shapes
