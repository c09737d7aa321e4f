#include "iteration.h"

#include "list_protocol_support.h"
#include "module_shape.h"
#include "result_conversion.h"
#include "wrapper_object.h"

namespace generic {

namespace {
using GetEnumeratorFn = int32_t (*)(uint64_t handle, ReturnedRef* out);
using MoveNextFn = int32_t (*)(uint64_t handle, void* element);
}  // namespace

PyTypeObject iterator_type(const char* name, newfunc tp_new, iternextfunc next, PyMethodDef* methods) {
  return shapes::make_wrapper_type({name, false, nullptr, tp_new, wrapper_init_forbidden, methods, nullptr,
                                    wrapper_iter_self, nullptr, nullptr, next, /*own_repr=*/false});
}

PyObject* enumerable_iter(const EnumerableShape& shape, PyObject* self) {
  ReturnedRef ref{0, 0};
  int32_t status = shape.delegates().slot<GetEnumeratorFn>(0)(wrapper_handle(self), &ref);
  if (status < 0) {
    if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "GetEnumerator failed (status %d)", status);
    return nullptr;
  }
  if (ref.handle == 0) {
    // None would surface as iter()'s "returned non-iterator"; say what happened.
    if (!PyErr_Occurred())
      PyErr_Format(PyExc_TypeError, "'%.200s' object gave no .NET enumerator", Py_TYPE(self)->tp_name);
    return nullptr;
  }
  if (PyErr_Occurred()) {
    release_handle_keep_error(ref.handle, false);
    return nullptr;
  }
  return wrap_returned_interface(ref, shape.iterator);
}

PyObject* iterator_next(const IteratorShape& shape, PyObject* self) {
  ElementBuffer buffer{};
  int32_t status = shape.plumbing.delegates().slot<MoveNextFn>(0)(wrapper_handle(self), &buffer);
  if (status == 1) {
    PyErr_SetNone(PyExc_StopIteration);
    return nullptr;
  }
  if (status != 0) {
    list_support::raise_unexpected_status(status);
    return nullptr;
  }
  if (PyErr_Occurred()) {
    // An element stored with an error pending is not handed out.
    discard_element(shape.element, buffer);
    return nullptr;
  }
  return build_element(shape.element, buffer);
}

}  // namespace generic
