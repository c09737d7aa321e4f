// `_IDisposableWrapper`, `_IterWrapper` and `_IterableWrapper`: their method
// tables, the iteration of enumerables and the next-item slot of iterators.
// The type objects themselves are set up by the interop module initializer.
#include "base_types.h"

#include "interop_plumbing.h"
#include "interop_types.h"
#include "result_conversion.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

// A table slot that is null although the type's status was ready (a caller
// that skipped the status): refuse with the table's text instead of calling.
template <typename Table, typename Fn>
bool slot_ready(const Table& table, Fn fn) {
  if (fn) return true;
  PyErr_SetString(PyExc_TypeError, table.error_text.empty() ? "delegate not bound" : table.error_text.c_str());
  return false;
}

PyObject* failed_without_error(const char* member) {
  if (!PyErr_Occurred()) PyErr_Format(PyExc_SystemError, "%s failed without setting an error", member);
  return nullptr;
}

}  // namespace

PyMethodDef IDisposableWrapper_methods[] = {
    VARNOX_ENTER_METHOD,
    VARNOX_EXIT_METHOD,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IDisposableWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef IterWrapper_methods[] = {
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IterWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef IterableWrapper_methods[] = {
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IterableWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyObject* enumerable_wrapper_iter(PyObject* self) {
  const SiApiEnumerableTable& table = SiApiEnumerable_delegates();
  if (!slot_ready(table, table.GetEnumerator)) return nullptr;
  ReturnedRef enumerator{0, 0};
  const int32_t result = table.GetEnumerator(wrapper_handle(self), &enumerator);
  if (result < 0 || PyErr_Occurred()) {
    release_handle_keep_error(enumerator.handle, false);
    return failed_without_error("GetEnumerator");
  }
  return wrap_returned_interface(enumerator, &IterWrapper_Type);
}

PyObject* iter_wrapper_next(PyObject* self) {
  const SiApiEnumeratorTable& table = SiApiEnumerator_delegates();
  if (!slot_ready(table, table.MoveNext)) return nullptr;
  PyObject* item = nullptr;
  const int32_t status = table.MoveNext(wrapper_handle(self), &item);
  if (status == 0 && item && !PyErr_Occurred()) return item;
  Py_XDECREF(item);
  if (PyErr_Occurred()) return nullptr;
  if (status == 1) {
    PyErr_SetNone(PyExc_StopIteration);
    return nullptr;
  }
  return failed_without_error("MoveNext");
}
