// The list protocol of the typed array wrapper types `_ArrayWrapper_<hash>`:
// the list templates (list_protocol_templates.h) over the element type's
// SiApiArray_<hash> table, each element crossing in the form of its element
// type. One kind template serves every array type; a generated instance
// names its table, its element converter, how the converted element passes
// into .NET and how .NET hands an element out.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>

#include "element_forms.h"
#include "interop_types.h"
#include "list_protocol_templates.h"
#include "string_view.h"
#include "type_tables.h"

namespace generic {

// How a converted element passes into .NET: by value in its own C type, or
// as the address of the record the converter wrote (StringView, Color form,
// InteropArg).
enum class ElementArgForm : uint8_t { kHandle, kInt32, kBool, kDouble, kFloat, kDateTime, kAddress };

// The target of an element converter, whatever its form.
union ElementArg {
  uint64_t handle;
  int32_t int32;
  uint8_t byte;
  double number;
  float single;
  uint64_t datetime;
  StringView view;
  uint8_t color[8];
  InteropArg arg;
};

struct ArrayProtocolShape {
  TypeDelegateTable& (*delegates)();  // the full SiApiArray_<hash> table
  int (*convert)(PyObject* value, void* out);
  ElementArgForm in;
  ElementBuilder element;
};

// The members of a SiApiArray_<hash> table, by slot.
enum ArraySlot : std::size_t {
  kSqLength, kSqContains, kSqGetItem, kSqGetItemNoCheck, kSqSetItem, kSqSetItemNoChek, kMpSetItems,
  kReverse, kSort, kIndexBy, kCountOf,
};

// Calls member `slot` with `leading` arguments and the element last, in its form.
template <class R, class... Leading>
R call_with_element(const TypeDelegateTable& table, std::size_t slot, ElementArgForm form, const ElementArg& e,
                    Leading... leading) {
  switch (form) {
    case ElementArgForm::kHandle:
      return table.slot<R (*)(Leading..., uint64_t)>(slot)(leading..., e.handle);
    case ElementArgForm::kInt32:
      return table.slot<R (*)(Leading..., int32_t)>(slot)(leading..., e.int32);
    case ElementArgForm::kBool:
      return table.slot<R (*)(Leading..., uint8_t)>(slot)(leading..., e.byte);
    case ElementArgForm::kDouble:
      return table.slot<R (*)(Leading..., double)>(slot)(leading..., e.number);
    case ElementArgForm::kFloat:
      return table.slot<R (*)(Leading..., float)>(slot)(leading..., e.single);
    case ElementArgForm::kDateTime:
      return table.slot<R (*)(Leading..., uint64_t)>(slot)(leading..., e.datetime);
    case ElementArgForm::kAddress:
      break;
  }
  return table.slot<R (*)(Leading..., const void*)>(slot)(leading..., static_cast<const void*>(&e));
}

// The element at an index in range (SqGetItemNoCheck): the by-value forms
// and the Python objects come back as the result, the interface, DateTime
// and Color records through the buffer.
ElementBuffer element_no_check(const ArrayProtocolShape& shape, uint64_t handle, int32_t index);

template <const ArrayProtocolShape& S>
struct ArrayKind {
  using Element = ElementArg;
  using Item = ElementBuffer;
  static int convert(PyObject* value, void* out) { return S.convert(value, out); }
  static PyObject* take(Item item) { return build_element(S.element, item); }
  static void drop(Item item) { discard_element(S.element, item); }

  static const TypeDelegateTable& table() { return S.delegates(); }
  static int32_t length(uint64_t h) { return table().slot<int32_t (*)(uint64_t)>(kSqLength)(h); }
  static int32_t SqGetItem(uint64_t h, int32_t i, Item* item) {
    return table().slot<int32_t (*)(uint64_t, int32_t, void*)>(kSqGetItem)(h, i, item);
  }
  static Item SqGetItemNoCheck(uint64_t h, int32_t i) { return element_no_check(S, h, i); }
  static int32_t SqSetItem(uint64_t h, int32_t i, const Element& e) {
    return call_with_element<int32_t>(table(), kSqSetItem, S.in, e, h, i);
  }
  static int32_t set_in_range(uint64_t h, int32_t i, const Element& e) {
    return call_with_element<int32_t>(table(), kSqSetItemNoChek, S.in, e, h, i);
  }
  static int32_t MpSetItems(uint64_t h, const InteropArg* source, int32_t start, int32_t count, int32_t step) {
    return table().slot<int32_t (*)(uint64_t, const InteropArg*, int32_t, int32_t, int32_t)>(kMpSetItems)(
        h, source, start, count, step);
  }
  static int32_t Reverse(uint64_t h) { return table().slot<int32_t (*)(uint64_t)>(kReverse)(h); }
  static int32_t Sort(uint64_t h, int32_t reverse) {
    return table().slot<int32_t (*)(uint64_t, int32_t)>(kSort)(h, reverse);
  }
  static int32_t IndexBy(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                         const Element& e) {
    return call_with_element<int32_t>(table(), kIndexBy, S.in, e, h, has_start, start, has_stop, stop);
  }
  static int32_t CountOf(uint64_t h, const Element& e) { return call_with_element<int32_t>(table(), kCountOf, S.in, e, h); }
  static int32_t SqContains(uint64_t h, const Element& e) {
    return call_with_element<int32_t>(table(), kSqContains, S.in, e, h);
  }
  static constexpr bool kRemoves = false;
  static constexpr bool kArrayList = false;
};

// A static array wrapper type object over `_ArrayWrapper`: the array's own
// sequence, mapping, method and property tables, the iteration slot of its
// element type (or none), no text conversion of its own.
PyTypeObject array_wrapper_type(const char* name, newfunc tp_new, PyMethodDef* methods, PyGetSetDef* getset,
                                PySequenceMethods* sequence, PyMappingMethods* mapping, getiterfunc iter);

}  // namespace generic
