// `_type_of`, `_cast_to`, `_cast_as`, `_is_assignable` and `_reinterpret_obj`
// of the interop base types: the plumbing steps the generated types use
// (plumbing.h), over each type's status, SiApi table and type object. Both
// casts take None as the null reference, and every cast and assignability
// question goes to .NET as a (kind, handle) record.
#include "interop_plumbing.h"

#include "interop_status.h"
#include "interop_types.h"
#include "plumbing.h"
#include "siapi_tables.h"

#define VARNOX_PLUMBING_COMMON(Type, Table)                                                 \
  PyObject* Type##_type_of(PyObject*, PyObject*) {                                          \
    if (Type##_check_init()) return nullptr;                                                \
    return shapes::call_type_of(Table().btp_TypeOf);                                        \
  }                                                                                         \
  PyObject* Type##_cast_to(PyObject*, PyObject* value) {                                    \
    if (Type##_check_init()) return nullptr;                                                \
    return shapes::cast_by_record(Table().btp_CastTo, &Type##_Type, value, true);           \
  }                                                                                         \
  PyObject* Type##_cast_as(PyObject*, PyObject* value) {                                    \
    if (Type##_check_init()) return nullptr;                                                \
    return shapes::cast_by_record(Table().btp_CastAs, &Type##_Type, value, true);           \
  }                                                                                         \
  PyObject* Type##_is_assignable(PyObject*, PyObject* value) {                              \
    if (Type##_check_init()) return nullptr;                                                \
    return shapes::assignable_by_record(Table().btp_IsAssignable, value);                   \
  }

#define VARNOX_PLUMBING_INTERFACE(Type, Table)                                              \
  VARNOX_PLUMBING_COMMON(Type, Table)                                                       \
  PyObject* Type##_reinterpret_obj(PyObject*, PyObject* value) {                            \
    return shapes::refuse_reinterpret(&Type##_Type, value);                                 \
  }

#define VARNOX_PLUMBING_CLASS(Type, Table)                                                  \
  VARNOX_PLUMBING_COMMON(Type, Table)                                                       \
  PyObject* Type##_reinterpret_obj(PyObject*, PyObject* value) {                            \
    if (Type##_check_init()) return nullptr;                                                \
    return shapes::reinterpret_as(Table().btp_ReInterpretObj, &Type##_Type, value, false);  \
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
