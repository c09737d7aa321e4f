// The list protocol of `_IListWrapper`, `_ColBaseWrapper`, `_ArrListWrapper`
// and `_ArrayWrapper`: the list templates (list_protocol_templates.h) over
// the three interop delegate tables; a list kind says which table, which
// in-range setter and which removal rules a type has.
#include "list_protocol.h"

#include "composite_converters.h"
#include "interop_plumbing.h"
#include "interop_types.h"
#include "list_protocol_templates.h"
#include "result_conversion.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

using namespace list_protocol;

// Items cross as variant values (convert_variant_arg) and come back as the
// Python objects .NET built; `T` names the table of every delegate but those
// the kind itself routes elsewhere.
template <class T>
struct VariantItems {
  using Element = InteropArg;
  using Item = PyObject*;
  static int convert(PyObject* value, void* out) { return convert_variant_arg(value, out); }
  static PyObject* take(PyObject* item) {
    if (!item) raise_missing_item();
    return item;
  }
  static void drop(PyObject* item) { Py_XDECREF(item); }

  static int32_t SqGetItem(uint64_t h, int32_t i, PyObject** item) { return T::table().SqGetItem(h, i, item); }
  static PyObject* SqGetItemNoCheck(uint64_t h, int32_t i) { return T::table().SqGetItemNoCheck(h, i); }
  static int32_t SqSetItem(uint64_t h, int32_t i, const InteropArg& e) { return T::table().SqSetItem(h, i, &e); }
  static int32_t Add(uint64_t h, const InteropArg& e) { return T::table().Add(h, &e); }
  static int32_t Insert(uint64_t h, int32_t i, const InteropArg& e) { return T::table().Insert(h, i, &e); }
  static int32_t Remove(uint64_t h, const InteropArg& e) { return T::table().Remove(h, &e); }
  static int32_t RemoveAt(uint64_t h, int32_t i) { return T::table().RemoveAt(h, i); }
  static int32_t Pop(uint64_t h, int32_t has_index, int32_t i, PyObject** item) {
    return T::table().Pop(h, has_index, i, item);
  }
  static int32_t Clear(uint64_t h) { return T::table().Clear(h); }
  static int32_t SqInplaceConcat(uint64_t h, const InteropArg* bulk) { return T::table().SqInplaceConcat(h, bulk); }
  static int32_t SqInplaceRepeat(uint64_t h, int32_t n) { return T::table().SqInplaceRepeat(h, n); }
  static int32_t MpSetItems(uint64_t h, const InteropArg* bulk, int32_t start, int32_t count, int32_t step) {
    return T::table().MpSetItems(h, bulk, start, count, step);
  }
  static int32_t MpRemoveItems(uint64_t h, int32_t start, int32_t count, int32_t step) {
    return T::table().MpRemoveItems(h, start, count, step);
  }
  static int32_t Reverse(uint64_t h) { return T::table().Reverse(h); }
  static int32_t Sort(uint64_t h, int32_t reverse) { return T::table().Sort(h, reverse); }
  static int32_t IndexBy(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                         const InteropArg& e) {
    return T::table().IndexBy(h, has_start, start, has_stop, stop, &e);
  }
  static int32_t CountOf(uint64_t h, const InteropArg& e) { return T::table().CountOf(h, &e); }
  static int32_t SqContains(uint64_t h, const InteropArg& e) { return T::table().SqContains(h, &e); }
  static int32_t EnsureCapacity(uint64_t h, int32_t n) { return T::table().EnsureCapacity(h, n); }
};

// `_IListWrapper` and `_ColBaseWrapper`: SiApiCntList, with the length of
// SiApiCntCollection.
struct IListKind : VariantItems<IListKind> {
  static const SiApiCntListTable& table() { return SiApiCntList_delegates(); }
  static int32_t length(uint64_t h) { return SiApiCntCollection_delegates().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg& item) {
    return table().SqSetItemNoCheck(h, index, &item);
  }
  static constexpr bool kRemoves = true;
  static constexpr bool kArrayList = false;
};

struct ArrListKind : VariantItems<ArrListKind> {
  static const SiApiArrayListTable& table() { return SiApiArrayList_delegates(); }
  static int32_t length(uint64_t h) { return table().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg& item) {
    return table().SqSetItemNoChek(h, index, &item);
  }
  static constexpr bool kRemoves = true;
  static constexpr bool kArrayList = true;
};

// A .NET array has a fixed length: nothing is ever removed or added.
struct ArrayKind : VariantItems<ArrayKind> {
  static const SiApiArrayTable& table() { return SiApiArray_delegates(); }
  static int32_t length(uint64_t h) { return table().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg& item) {
    return table().SqSetItemNoChek(h, index, &item);
  }
  static constexpr bool kRemoves = false;
  static constexpr bool kArrayList = false;
};

}  // namespace

// `_IListWrapper` by name.
Py_ssize_t IListWrapper_length(PyObject* self) { return sq_length<IListKind>(self); }
PyObject* IListWrapper_get_length(PyObject* self, void* closure) { return get_length<IListKind>(self, closure); }
PyObject* IListWrapper_subscript(PyObject* self, PyObject* key) { return subscript<IListKind>(self, key); }
int IListWrapper_ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
  return ass_subscript<IListKind>(self, key, value);
}
PyObject* IListWrapper_item(PyObject* self, Py_ssize_t index) { return sq_item<IListKind>(self, index); }
int IListWrapper_ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
  return sq_ass_item<IListKind>(self, index, value);
}
int IListWrapper_contains(PyObject* self, PyObject* value) { return contains_value<IListKind>(self, value); }
PyObject* IListWrapper_concat(PyObject* self, PyObject* other) { return concat<IListKind>(self, other); }
PyObject* IListWrapper_repeat(PyObject* self, Py_ssize_t n) { return repeat<IListKind>(self, n); }
PyObject* IListWrapper_inplace_concat(PyObject* self, PyObject* other) {
  return inplace_concat<IListKind>(self, other);
}
PyObject* IListWrapper_inplace_repeat(PyObject* self, Py_ssize_t n) { return inplace_repeat<IListKind>(self, n); }
PyObject* IListWrapper_append(PyObject* self, PyObject* value) { return method_append<IListKind>(self, value); }
PyObject* IListWrapper_insert(PyObject* self, PyObject* args) { return method_insert<IListKind>(self, args); }
PyObject* IListWrapper_extend(PyObject* self, PyObject* source) { return method_extend<IListKind>(self, source); }
PyObject* IListWrapper_remove(PyObject* self, PyObject* value) { return method_remove<IListKind>(self, value); }
PyObject* IListWrapper_pop(PyObject* self, PyObject* args) { return method_pop<IListKind>(self, args); }
PyObject* IListWrapper_clear(PyObject* self, PyObject* unused) { return method_clear<IListKind>(self, unused); }
PyObject* IListWrapper_index(PyObject* self, PyObject* args) { return method_index<IListKind>(self, args); }
PyObject* IListWrapper_count(PyObject* self, PyObject* value) { return method_count<IListKind>(self, value); }
PyObject* IListWrapper_contains_method(PyObject* self, PyObject* value) {
  return method_contains<IListKind>(self, value);
}
PyObject* IListWrapper_sort(PyObject* self, PyObject* args, PyObject* kwargs) {
  return method_sort<IListKind>(self, args, kwargs);
}
PyObject* IListWrapper_reverse(PyObject* self, PyObject* unused) { return method_reverse<IListKind>(self, unused); }
PyObject* IListWrapper_copy(PyObject* self, PyObject* unused) { return method_copy<IListKind>(self, unused); }

// The method tables. `_IListWrapper` and `_ColBaseWrapper` differ only in
// their type plumbing.
#define VARNOX_ILIST_METHODS                                              \
  VARNOX_LIST_METHOD(append, IListKind, METH_O), VARNOX_LIST_METHOD(insert, IListKind, METH_VARARGS),  \
      VARNOX_LIST_METHOD(extend, IListKind, METH_O), VARNOX_LIST_METHOD(remove, IListKind, METH_O),    \
      VARNOX_LIST_METHOD(pop, IListKind, METH_VARARGS), VARNOX_LIST_METHOD(clear, IListKind, METH_NOARGS), \
      VARNOX_LIST_METHOD(index, IListKind, METH_VARARGS), VARNOX_LIST_METHOD(count, IListKind, METH_O),  \
      {"contains", IListWrapper_contains_method, METH_O, nullptr},                                     \
      VARNOX_LIST_METHOD(sort, IListKind, METH_VARARGS | METH_KEYWORDS),                               \
      VARNOX_LIST_METHOD(reverse, IListKind, METH_NOARGS), VARNOX_LIST_METHOD(copy, IListKind, METH_NOARGS)

PyMethodDef IListWrapper_methods[] = {
    VARNOX_ILIST_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IListWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ColBaseWrapper_methods[] = {
    VARNOX_ILIST_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ColBaseWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ArrListWrapper_methods[] = {
    VARNOX_LIST_METHOD(extend, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(append, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(insert, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(remove, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(pop, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(clear, ArrListKind, METH_NOARGS),
    VARNOX_LIST_METHOD(index, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(count, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(sort, ArrListKind, METH_VARARGS | METH_KEYWORDS),
    VARNOX_LIST_METHOD(reverse, ArrListKind, METH_NOARGS),
    VARNOX_LIST_METHOD(copy, ArrListKind, METH_NOARGS),
    {"contains", reinterpret_cast<PyCFunction>(method_contains<ArrListKind>), METH_O, nullptr},
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ArrListWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ArrayWrapper_methods[] = {
    VARNOX_FIXED_LIST_METHODS(ArrayKind),
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ArrayWrapper),
    {nullptr, nullptr, 0, nullptr},
};

#undef VARNOX_ILIST_METHODS

PyGetSetDef IListWrapper_getset[] = {
    {"length", IListWrapper_get_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef ArrListWrapper_getset[] = {
    {"length", get_length<ArrListKind>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef ArrayWrapper_getset[] = {
    {"length", get_length<ArrayKind>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PySequenceMethods IListWrapper_as_sequence = {
    IListWrapper_length,  IListWrapper_concat,         IListWrapper_repeat,         IListWrapper_item,
    nullptr,              IListWrapper_ass_item,        nullptr,                     IListWrapper_contains,
    IListWrapper_inplace_concat, IListWrapper_inplace_repeat,
};
PyMappingMethods IListWrapper_as_mapping = mapping_methods<IListKind>();

PySequenceMethods ArrListWrapper_as_sequence = list_protocol::sequence_methods<ArrListKind>();
PyMappingMethods ArrListWrapper_as_mapping = mapping_methods<ArrListKind>();

PySequenceMethods ArrayWrapper_as_sequence = fixed_sequence_methods<ArrayKind>();
PyMappingMethods ArrayWrapper_as_mapping = mapping_methods<ArrayKind>();

PyObject* IListWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &IListWrapper_Type); }
PyObject* ArrListWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &ArrListWrapper_Type); }
PyObject* ArrayWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &ArrayWrapper_Type); }
