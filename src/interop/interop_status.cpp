#include "interop_status.h"

#include <initializer_list>

#include "init_errors.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

using TableProbe = bool (*)(std::string& text);

// The status from the type's own table, then from the tables it builds on,
// in order; the first that failed decides.
TypeInitStatus compute_status(TableProbe own, std::initializer_list<TableProbe> referenced) {
  TypeInitStatus status;
  if (own(status.text)) {
    status.failed = 1;
    return status;
  }
  for (TableProbe probe : referenced) {
    if (probe(status.text)) {
      status.failed = 1;
      status.referenced_failed = 1;
      return status;
    }
  }
  return status;
}

// The probe form of a status: true with its text copied when it failed.
bool status_failed(const TypeInitStatus& status, std::string& text) {
  if (!status.failed) return false;
  text = status.text;
  return true;
}

PyObject* new_instance(PyTypeObject* type, const TypeInitStatus& status) {
  if (raise_init_status(status)) return nullptr;
  // The generic allocation zero-fills: the handle (and a stream's closed
  // flag) start at 0.
  return type->tp_alloc(type, 0);
}

}  // namespace

int raise_init_status(const TypeInitStatus& status) {
  if (!status.failed) return 0;
  PyErr_SetString(PyExc_TypeError, status.text.c_str());
  if (status.referenced_failed) raise_chained(PyExc_TypeError, "one or more refereced type is not initialized");
  return 1;
}

#define VARNOX_INTEROP_STATUS(Type, Own, ...)                                               \
  const TypeInitStatus& Type##_init_status() {                                              \
    static const TypeInitStatus status = compute_status(Own, {__VA_ARGS__});                \
    return status;                                                                          \
  }                                                                                         \
  int Type##_check_init() { return raise_init_status(Type##_init_status()); }               \
  PyObject* Type##_new(PyTypeObject* type, PyObject*, PyObject*) {                          \
    return new_instance(type, Type##_init_status());                                        \
  }

VARNOX_INTEROP_STATUS(IDisposableWrapper, SiApiDisposable_init_failed)
VARNOX_INTEROP_STATUS(IterWrapper, SiApiEnumerator_init_failed)
VARNOX_INTEROP_STATUS(IterableWrapper, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(IColWrapper, SiApiCntCollection_init_failed, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(IListWrapper, SiApiCntList_init_failed, SiApiCntCollection_init_failed,
                      SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(RoColBaseWrapper, SiApiReadOnlyCollectionBase_init_failed, SiApiCntCollection_init_failed,
                      SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ColBaseWrapper, SiApiCollectionBase_init_failed, SiApiCntList_init_failed,
                      SiApiCntCollection_init_failed, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ArrayWrapper, SiApiArray_init_failed, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(ArrListWrapper, SiApiArrayList_init_failed, SiApiEnumerable_init_failed)
VARNOX_INTEROP_STATUS(StreamWrapper, SiApiStream_init_failed)

#undef VARNOX_INTEROP_STATUS

bool ArrayWrapper_init_failed(std::string& text) { return status_failed(ArrayWrapper_init_status(), text); }

bool ColBaseWrapper_init_failed(std::string& text) { return status_failed(ColBaseWrapper_init_status(), text); }
