// The list behaviour of a concrete collection: a generated class whose .NET
// type is a typed list of one element class. The list templates
// (list_protocol_templates.h) run over the two generic delegate tables of the
// element type, `Varnox.Bindrel.Generic.SiApiCntList_<hash>` (index-based
// operations) and `SiApiCntCollection_<hash>` (length, add, remove, clear,
// containment); elements cross as handles, converted by the element class's
// converter and wrapped afresh by its wrapper on every read (None for a null
// handle).
//
// The generator describes each element type once,
//
//   const shapes::ElementListShape kWorksheetListShape{SiApiCntList_85366E53_delegates,
//       SiApiCntCollection_85366E53_delegates, Worksheet_convert_arg, Worksheet_wrap_handle};
//
// and each collection class of that element puts the list members first in
// its tables and installs the sequence and mapping records:
//
//   VARNOX_ELEMENT_LIST_METHODS(kWorksheetListShape),      // method table
//   VARNOX_ELEMENT_LIST_LENGTH(kWorksheetListShape),       // property table
//   shapes::element_sequence<kWorksheetListShape>(), shapes::element_mapping<kWorksheetListShape>()
//
// An instance exists only after its class's status found both tables bound,
// so the operations never meet an unbound slot.
#pragma once

#include <Python.h>

#include <cstdint>

#include "class_shape.h"
#include "list_protocol_templates.h"
#include "type_tables.h"

namespace shapes {

struct ElementListShape {
  TypeDelegateTable& (*list)();        // SiApiCntList_<hash>: kElementListMembers
  TypeDelegateTable& (*collection)();  // SiApiCntCollection_<hash>: kElementCollectionMembers
  int (*convert)(PyObject* value, void* handle);
  PyObject* (*wrap)(uint64_t handle);
};

// The members of the two tables, in slot order.
enum ElementListSlot {
  kListSqGetItem,
  kListSqGetItemNoCheck,
  kListSqSetItem,
  kListSqSetItemNoChek,
  kListInsert,
  kListRemoveAt,
  kListPop,
  kListSqInplaceConcat,
  kListSqInplaceRepeat,
  kListMpSetItems,
  kListMpRemoveItems,
  kListReverse,
  kListSort,
  kListIndexBy,
  kListCountOf,
  kElementListMemberCount
};
enum ElementCollectionSlot {
  kCollectionSqLength,
  kCollectionAdd,
  kCollectionRemove,
  kCollectionClear,
  kCollectionSqInplaceConcat,  // bound, not called
  kCollectionSqInplaceRepeat,  // bound, not called
  kCollectionSqContains,
  kCollectionCountOf,  // bound, not called
  kElementCollectionMemberCount
};
extern const char* const kElementListMembers[kElementListMemberCount];
extern const char* const kElementCollectionMembers[kElementCollectionMemberCount];

// The list kind of one element type.
template <const ElementListShape& S>
struct ElementItems {
  using Element = uint64_t;
  using Item = uint64_t;
  static constexpr bool kRemoves = true;
  static constexpr bool kArrayList = false;

  static int convert(PyObject* value, void* out) { return S.convert(value, out); }
  static PyObject* take(uint64_t handle) { return S.wrap(handle); }
  static void drop(uint64_t handle) {
    if (handle != 0) release_handle_keep_error(handle, false);
  }

  template <typename Fn>
  static NetDelegate<Fn> list(ElementListSlot slot) {
    return S.list().template slot<Fn>(slot);
  }
  template <typename Fn>
  static NetDelegate<Fn> collection(ElementCollectionSlot slot) {
    return S.collection().template slot<Fn>(slot);
  }

  static int32_t length(uint64_t h) { return collection<int32_t (*)(uint64_t)>(kCollectionSqLength)(h); }
  static int32_t Add(uint64_t h, uint64_t e) {
    return collection<int32_t (*)(uint64_t, uint64_t)>(kCollectionAdd)(h, e);
  }
  static int32_t Remove(uint64_t h, uint64_t e) {
    return collection<int32_t (*)(uint64_t, uint64_t)>(kCollectionRemove)(h, e);
  }
  static int32_t Clear(uint64_t h) { return collection<int32_t (*)(uint64_t)>(kCollectionClear)(h); }
  static int32_t SqContains(uint64_t h, uint64_t e) {
    return collection<int32_t (*)(uint64_t, uint64_t)>(kCollectionSqContains)(h, e);
  }

  static int32_t SqGetItem(uint64_t h, int32_t i, uint64_t* item) {
    return list<int32_t (*)(uint64_t, int32_t, uint64_t*)>(kListSqGetItem)(h, i, item);
  }
  static uint64_t SqGetItemNoCheck(uint64_t h, int32_t i) {
    return list<uint64_t (*)(uint64_t, int32_t)>(kListSqGetItemNoCheck)(h, i);
  }
  static int32_t SqSetItem(uint64_t h, int32_t i, uint64_t e) {
    return list<int32_t (*)(uint64_t, int32_t, uint64_t)>(kListSqSetItem)(h, i, e);
  }
  static int32_t set_in_range(uint64_t h, int32_t i, uint64_t e) {
    return list<int32_t (*)(uint64_t, int32_t, uint64_t)>(kListSqSetItemNoChek)(h, i, e);
  }
  static int32_t Insert(uint64_t h, int32_t i, uint64_t e) {
    return list<int32_t (*)(uint64_t, int32_t, uint64_t)>(kListInsert)(h, i, e);
  }
  static int32_t RemoveAt(uint64_t h, int32_t i) { return list<int32_t (*)(uint64_t, int32_t)>(kListRemoveAt)(h, i); }
  static int32_t Pop(uint64_t h, int32_t has_index, int32_t i, uint64_t* item) {
    return list<int32_t (*)(uint64_t, int32_t, int32_t, uint64_t*)>(kListPop)(h, has_index, i, item);
  }
  static int32_t SqInplaceConcat(uint64_t h, const InteropArg* bulk) {
    return list<int32_t (*)(uint64_t, const InteropArg*)>(kListSqInplaceConcat)(h, bulk);
  }
  static int32_t SqInplaceRepeat(uint64_t h, int32_t n) {
    return list<int32_t (*)(uint64_t, int32_t)>(kListSqInplaceRepeat)(h, n);
  }
  static int32_t MpSetItems(uint64_t h, const InteropArg* bulk, int32_t start, int32_t count, int32_t step) {
    return list<int32_t (*)(uint64_t, const InteropArg*, int32_t, int32_t, int32_t)>(kListMpSetItems)(
        h, bulk, start, count, step);
  }
  static int32_t MpRemoveItems(uint64_t h, int32_t start, int32_t count, int32_t step) {
    return list<int32_t (*)(uint64_t, int32_t, int32_t, int32_t)>(kListMpRemoveItems)(h, start, count, step);
  }
  static int32_t Reverse(uint64_t h) { return list<int32_t (*)(uint64_t)>(kListReverse)(h); }
  static int32_t Sort(uint64_t h, int32_t reverse) { return list<int32_t (*)(uint64_t, int32_t)>(kListSort)(h, reverse); }
  static int32_t IndexBy(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, uint64_t e) {
    return list<int32_t (*)(uint64_t, int32_t, int32_t, int32_t, int32_t, uint64_t)>(kListIndexBy)(
        h, has_start, start, has_stop, stop, e);
  }
  static int32_t CountOf(uint64_t h, uint64_t e) {
    return list<int32_t (*)(uint64_t, uint64_t)>(kListCountOf)(h, e);
  }
};

template <const ElementListShape& S>
constexpr PySequenceMethods element_sequence() {
  return list_protocol::sequence_methods<ElementItems<S>>();
}

template <const ElementListShape& S>
constexpr PyMappingMethods element_mapping() {
  return list_protocol::mapping_methods<ElementItems<S>>();
}

}  // namespace shapes

// The list methods of a concrete collection, first in its method table.
#define VARNOX_ELEMENT_LIST_METHODS(S)                                                \
  VARNOX_LIST_METHOD(extend, ::shapes::ElementItems<S>, METH_O),                      \
      VARNOX_LIST_METHOD(insert, ::shapes::ElementItems<S>, METH_VARARGS),            \
      VARNOX_LIST_METHOD(pop, ::shapes::ElementItems<S>, METH_VARARGS),               \
      VARNOX_LIST_METHOD(index, ::shapes::ElementItems<S>, METH_VARARGS),             \
      VARNOX_LIST_METHOD(count, ::shapes::ElementItems<S>, METH_O),                   \
      VARNOX_LIST_METHOD(sort, ::shapes::ElementItems<S>, METH_VARARGS | METH_KEYWORDS), \
      VARNOX_LIST_METHOD(reverse, ::shapes::ElementItems<S>, METH_NOARGS),            \
      VARNOX_LIST_METHOD(copy, ::shapes::ElementItems<S>, METH_NOARGS),               \
      VARNOX_LIST_METHOD(append, ::shapes::ElementItems<S>, METH_O),                  \
      VARNOX_LIST_METHOD(remove, ::shapes::ElementItems<S>, METH_O),                  \
      VARNOX_LIST_METHOD(clear, ::shapes::ElementItems<S>, METH_NOARGS),              \
      VARNOX_LIST_METHOD(contains, ::shapes::ElementItems<S>, METH_O)

// The read-only `length`, first in its property table.
#define VARNOX_ELEMENT_LIST_LENGTH(S) \
  { "length", ::list_protocol::get_length<::shapes::ElementItems<S>>, nullptr, nullptr, nullptr }
