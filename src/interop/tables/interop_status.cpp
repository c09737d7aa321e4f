#include "interop_status.h"

#include <initializer_list>

#include "fork_guard.h"
#include "forked_runtime_error.h"
#include "init_errors.h"
#include "siapi_tables.h"
#include "type_tables.h"
#include "wrapper_object.h"

int raise_failed_init_status(const TypeInitStatus& status) {
  // A type first used in a forked child could not be bound: the child cannot
  // use the runtime at all, and says so.
  if (clr_host::in_forked_child()) {
    raise_forked_runtime_error();
    return 1;
  }
  PyErr_SetString(PyExc_TypeError, status.text.c_str());
  if (status.referenced_failed) raise_chained(PyExc_TypeError, "one or more refereced type is not initialized");
  return 1;
}

#define VARNOX_INTEROP_STATUS(Type, Own, ...)                                               \
  const TypeInitStatus& Type##_init_status() {                                              \
    static const TypeInitStatus status = shapes::compute_type_status(Own(), {__VA_ARGS__});   \
    return status;                                                                          \
  }                                                                                         \
  int Type##_check_init() { return check_init_status<Type##_init_status>(); }             \
  PyObject* Type##_new(PyTypeObject* type, PyObject*, PyObject*) {                          \
    return new_checked_instance(type, Type##_check_init);                                   \
  }

VARNOX_INTEROP_STATUS(IDisposableWrapper, SiApiDisposable_delegates)
VARNOX_INTEROP_STATUS(IterWrapper, SiApiEnumerator_delegates)
VARNOX_INTEROP_STATUS(IterableWrapper, SiApiEnumerable_delegates)
VARNOX_INTEROP_STATUS(IColWrapper, SiApiCntCollection_delegates, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(IListWrapper, SiApiCntList_delegates, SiApiCntCollection_init_failed,
                      SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(RoColBaseWrapper, SiApiReadOnlyCollectionBase_delegates, SiApiCntCollection_init_failed,
                      SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ColBaseWrapper, SiApiCollectionBase_delegates, SiApiCntList_init_failed,
                      SiApiCntCollection_init_failed, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ArrayWrapper, SiApiArray_delegates, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ArrListWrapper, SiApiArrayList_delegates, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(StreamWrapper, SiApiStream_delegates)

#undef VARNOX_INTEROP_STATUS

bool ArrayWrapper_init_failed(std::string& text) { return shapes::status_failed(ArrayWrapper_init_status(), text); }

bool ColBaseWrapper_init_failed(std::string& text) { return shapes::status_failed(ColBaseWrapper_init_status(), text); }
