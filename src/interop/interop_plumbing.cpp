// `_type_of`, `_cast_to`, `_cast_as`, `_is_assignable` and `_reinterpret_obj`
// of the interop base types. The shapes are shared; each type supplies its
// status, its table and its type object.
#include "interop_plumbing.h"

#include "bridge_hosts.h"
#include "interop_status.h"
#include "interop_types.h"
#include "result_conversion.h"
#include "sibling_capsules.h"
#include "siapi_tables.h"

namespace {

// A pending error wins over whatever the member returned; a handle it
// stored anyway goes back to .NET.
bool failed_after_call(uint64_t stored_handle) {
  if (!PyErr_Occurred()) return false;
  free_handle_keep_error(stored_handle);
  return true;
}

PyObject* type_of(siapi::TypeOfFn fn) {
  uint64_t type_handle = 0;
  const int32_t result = fn(&type_handle);
  if (failed_after_call(type_handle)) return nullptr;
  if (result == 0) type_handle = 0;
  return build_reflection_type(type_handle);
}

template <typename CastFn>
PyObject* cast(CastFn fn, PyTypeObject* type, PyObject* value, const char* member) {
  InteropArg ref{0, 0};
  if (!get_wrapper_ref_or_none(value, &ref)) return build_cast_result(0, nullptr);
  uint64_t out = 0;
  const int32_t result = fn(&ref, &out);
  if (failed_after_call(out)) return nullptr;
  if (result == -1) {
    free_handle_keep_error(out);
    PyErr_Format(PyExc_SystemError, "%s failed without setting an error", member);
    return nullptr;
  }
  if (result == 0) {
    free_handle_keep_error(out);
    return build_cast_result(0, nullptr);
  }
  PyObject* obj;
  if (out == 0) {
    Py_INCREF(Py_None);
    obj = Py_None;
  } else {
    obj = create_wrapper_for_handle(type, out);
    if (!obj) return nullptr;
  }
  PyObject* cast_result = build_cast_result(result, obj);
  Py_DECREF(obj);
  return cast_result;
}

PyObject* is_assignable(siapi::IsAssignableFn fn, PyObject* value) {
  InteropArg ref{0, 0};
  if (!get_wrapper_ref(value, &ref)) Py_RETURN_FALSE;
  const int32_t result = fn(&ref);
  if (PyErr_Occurred()) return nullptr;
  return PyBool_FromLong(result != 0);
}

PyObject* reinterpret_class(siapi::ReInterpretObjFn fn, PyTypeObject* type, PyObject* value) {
  uint64_t handle = 0;
  if (!reflection_object_to_handle(value, &handle)) {
    if (!PyErr_Occurred()) {
      PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                   Py_TYPE(value)->tp_name);
    }
    return nullptr;
  }
  uint64_t out = 0;
  const int32_t result = fn(handle, &out);
  if (failed_after_call(out)) return nullptr;
  if (result == 0 || out == 0) {
    free_handle_keep_error(out);
    Py_RETURN_NONE;
  }
  return create_wrapper_for_handle(type, out);
}

PyObject* reinterpret_interface(PyTypeObject* type, PyObject* value) {
  PyErr_Format(PyExc_TypeError, "cannot convert from  '%.100s' to '%.100s'", Py_TYPE(value)->tp_name,
               type->tp_name);
  return nullptr;
}

}  // namespace

#define VARNOX_PLUMBING_COMMON(Type, Table)                                         \
  PyObject* Type##_type_of(PyObject*, PyObject*) {                                  \
    if (Type##_check_init()) return nullptr;                                        \
    return type_of(Table().btp_TypeOf);                                             \
  }                                                                                 \
  PyObject* Type##_cast_to(PyObject*, PyObject* value) {                            \
    if (Type##_check_init()) return nullptr;                                        \
    return cast(Table().btp_CastTo, &Type##_Type, value, "btp_CastTo");             \
  }                                                                                 \
  PyObject* Type##_cast_as(PyObject*, PyObject* value) {                            \
    if (Type##_check_init()) return nullptr;                                        \
    return cast(Table().btp_CastAs, &Type##_Type, value, "btp_CastAs");             \
  }                                                                                 \
  PyObject* Type##_is_assignable(PyObject*, PyObject* value) {                      \
    if (Type##_check_init()) return nullptr;                                        \
    return is_assignable(Table().btp_IsAssignable, value);                          \
  }

#define VARNOX_PLUMBING_INTERFACE(Type, Table)                                      \
  VARNOX_PLUMBING_COMMON(Type, Table)                                               \
  PyObject* Type##_reinterpret_obj(PyObject*, PyObject* value) {                    \
    return reinterpret_interface(&Type##_Type, value);                              \
  }

#define VARNOX_PLUMBING_CLASS(Type, Table)                                          \
  VARNOX_PLUMBING_COMMON(Type, Table)                                               \
  PyObject* Type##_reinterpret_obj(PyObject*, PyObject* value) {                    \
    if (Type##_check_init()) return nullptr;                                        \
    return reinterpret_class(Table().btp_ReInterpretObj, &Type##_Type, value);      \
  }

VARNOX_PLUMBING_INTERFACE(IDisposableWrapper, SiApiDisposable_delegates)
VARNOX_PLUMBING_INTERFACE(IterWrapper, SiApiEnumerator_delegates)
VARNOX_PLUMBING_INTERFACE(IterableWrapper, SiApiEnumerable_delegates)
VARNOX_PLUMBING_INTERFACE(IColWrapper, SiApiCntCollection_delegates)
VARNOX_PLUMBING_INTERFACE(IListWrapper, SiApiCntList_delegates)
VARNOX_PLUMBING_CLASS(RoColBaseWrapper, SiApiReadOnlyCollectionBase_delegates)
VARNOX_PLUMBING_CLASS(ColBaseWrapper, SiApiCollectionBase_delegates)
VARNOX_PLUMBING_CLASS(ArrayWrapper, SiApiArray_delegates)
VARNOX_PLUMBING_CLASS(ArrListWrapper, SiApiArrayList_delegates)
VARNOX_PLUMBING_CLASS(StreamWrapper, SiApiStream_delegates)
