// Control functions of the reference host's collections, for tests (reached
// with ctypes; the ones that take or return Python objects must be called
// with the interpreter lock held, as through ctypes.PyDLL).

#include <cstdint>
#include <cstring>
#include <string>

#include "bridge.h"
#include "py_callbacks.h"
#include "variant.h"
#include "variant_collections.h"

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

using namespace refhost;

namespace {

constexpr const char* kControlClass = "Varnox.Refhost.Lists";

VariantCollection* live_collection(uint64_t h, ObjectPtr* object) {
  if (HandleTable::instance().find(h, object) != HandleStatus::kLive) return nullptr;
  return collection_of(**object);
}

}  // namespace

// A new collection of the kind ("list", "arraylist", "array", "collection",
// "readonly" or "queue") holding the items of a Python list, read through
// the module's list callbacks; 0 after raising (a Python error is pending).
REFHOST_EXPORT uint64_t refhost_lists_create(const char* kind, void* items) {
  Call call(kControlClass, "Create", {arg_text("kind", kind), arg_pointer("items", items)});
  CollectionKind collection_kind;
  if (!collection_kind_by_name(kind, &collection_kind)) {
    call.raise("System.ArgumentException", std::string("Unknown collection kind '") + (kind ? kind : "") + "'.");
    return 0;
  }
  std::vector<Value> values;
  if (!read_python_list(call, items, &values)) return 0;
  return HandleTable::instance().add(make_collection(collection_kind, std::move(values)));
}

// A new Python list of the collection's items, built through the module's
// list callbacks; null with the Python error pending.
REFHOST_EXPORT void* refhost_lists_items(uint64_t h) {
  Call call(kControlClass, "Items", {arg_handle("h", h)});
  ObjectPtr object = call.object(h);
  if (!object) return nullptr;
  VariantCollection* collection = collection_of(*object);
  if (!collection) {
    call.raise("System.InvalidCastException", std::string("'") + object->type_name + "' is no collection.");
    return nullptr;
  }
  return build_python_list(call, collection->items);
}

// The items as .NET sees them, e.g. [Int32(1), String("a")]; null when the
// handle is not a live collection. Valid until the next call on the thread.
REFHOST_EXPORT const char* refhost_lists_describe(uint64_t h) {
  thread_local std::string text;
  ObjectPtr object;
  VariantCollection* collection = live_collection(h, &object);
  if (!collection) return nullptr;
  Value list;
  list.kind = ValueKind::kList;
  list.items = collection->items;
  text = value_text(list);
  return text.c_str();
}

// Test controls of a collection: "bulk" (0: SqInplaceConcat and MpSetItems
// decline collections), "skew" (its enumerators yield that many items more,
// or fewer), "null_enumerator" (1: GetEnumerator hands out null). 0, or -1
// for an unknown option or a handle that is not a live collection.
REFHOST_EXPORT int32_t refhost_lists_configure(uint64_t h, const char* option, int32_t value) {
  ObjectPtr object;
  VariantCollection* collection = live_collection(h, &object);
  if (!collection || !option) return -1;
  if (std::strcmp(option, "bulk") == 0) {
    collection->takes_bulk_sources = value != 0;
  } else if (std::strcmp(option, "skew") == 0) {
    collection->enumeration_skew = value;
  } else if (std::strcmp(option, "null_enumerator") == 0) {
    collection->null_enumerator = value != 0;
  } else {
    return -1;
  }
  return 0;
}

// The capacity of an ArrayList (raised by EnsureCapacity); -1 when the
// handle is not a live collection.
REFHOST_EXPORT int32_t refhost_lists_capacity(uint64_t h) {
  ObjectPtr object;
  VariantCollection* collection = live_collection(h, &object);
  return collection ? collection->capacity : -1;
}

// A wrapper around a new handle to the object of `h`, made by the module's
// list-item wrap callback named by `as` ("ilist", "arraylist" or "array");
// null with the Python error pending.
REFHOST_EXPORT void* refhost_lists_wrap(uint64_t h, const char* as) {
  Call call(kControlClass, "Wrap", {arg_handle("h", h), arg_text("as", as)});
  ObjectPtr object = call.object(h);
  if (!object) return nullptr;
  const py::StaticCallbacks* tables = py::static_callbacks();
  if (!tables || !tables->list_items) {
    call.raise("System.InvalidOperationException", "The Python callback tables are not set.");
    return nullptr;
  }
  void* (*wrap)(uint64_t) = nullptr;
  const std::string name = as ? as : "";
  if (name == "ilist") wrap = tables->list_items->ilist_wrap_handle;
  if (name == "arraylist") wrap = tables->list_items->array_list_wrap_handle;
  if (name == "array") wrap = tables->list_items->array_wrap_handle;
  if (!wrap) {
    call.raise("System.ArgumentException", "Unknown wrapper '" + name + "'.");
    return nullptr;
  }
  return wrap(HandleTable::instance().add(object));
}

namespace {

// The slots of the iterator, list, list-item and sequence groups by name.
enum class SlotForm { kObject, kObjectIndex, kTakesItem, kIndexTakesItem, kVariant, kIterator, kNewList };

struct NamedSlot {
  const char* name;
  SlotForm form;
};

const NamedSlot kSlots[] = {
    {"iterator_next_variant", SlotForm::kIterator},
    {"list_length_int32", SlotForm::kObject},
    {"list_length", SlotForm::kObject},
    {"list_pop_at", SlotForm::kObjectIndex},
    {"call_clear", SlotForm::kObject},
    {"sequence_length_int32", SlotForm::kObject},
    {"sequence_length", SlotForm::kObject},
    {"get_iterator", SlotForm::kObject},
    {"object_length_int32", SlotForm::kObject},
    {"new_list_items", SlotForm::kNewList},
    {"new_list_items_64", SlotForm::kNewList},
    {"list_get_variant", SlotForm::kVariant},
    {"list_set_item", SlotForm::kIndexTakesItem},
    {"list_append", SlotForm::kTakesItem},
    {"list_insert", SlotForm::kIndexTakesItem},
    {"call_remove", SlotForm::kTakesItem},
    {"contains_by_index", SlotForm::kTakesItem},
    {"index_of_by_index", SlotForm::kTakesItem},
    {"sequence_get_variant", SlotForm::kVariant},
    {"sequence_contains", SlotForm::kTakesItem},
    {"sequence_index_of", SlotForm::kTakesItem},
};

}  // namespace

// Calls one slot of the iterator, list, list-item or sequence callbacks the
// way .NET does. `item` is handed to the slots that take an item over as a
// new reference made here; the two new-list slots get `index` as the count
// and every slot of the new list is filled with `item` through store_item.
// *result receives the slot's result (1/0 for a pointer result), *kind and
// *payload the InteropArg of the variant slots. The object a slot produces
// (the iterator's item, the iterator, the new list) is appended to the
// Python list `sink` (taken over by list_append). An error the slot leaves
// pending stays pending.
REFHOST_EXPORT void refhost_list_callback(const char* slot, void* target, int64_t index, void* item, void* sink,
                                          int64_t* result, int32_t* kind, uint64_t* payload) {
  const py::StaticCallbacks* tables = py::static_callbacks();
  const PyObjApiCallbacks* objects = py::object_api();
  if (!tables || !objects || !slot || !sink || !result || !kind || !payload) return;
  const std::string name = slot;
  const NamedSlot* named = nullptr;
  for (const NamedSlot& s : kSlots)
    if (name == s.name) named = &s;
  if (!named) return;
  const py::Lists& lists = *tables->lists;
  const py::ListItems& items = *tables->list_items;
  const py::Sequences& sequences = *tables->sequences;
  const int32_t index32 = static_cast<int32_t>(index);
  InteropArg arg{-1, 0};
  void* produced = nullptr;

  switch (named->form) {
    case SlotForm::kObject:
      if (name == "list_length_int32") *result = lists.list_length_int32(target);
      if (name == "list_length") *result = lists.list_length(target);
      if (name == "call_clear") *result = lists.call_clear(target);
      if (name == "sequence_length_int32") *result = lists.sequence_length_int32(target);
      if (name == "sequence_length") *result = lists.sequence_length(target);
      if (name == "object_length_int32") *result = lists.object_length_int32(target);
      if (name == "get_iterator") {
        produced = lists.get_iterator(target);
        *result = produced ? 1 : 0;
      }
      break;
    case SlotForm::kObjectIndex:
      *result = lists.list_pop_at(target, index32);
      break;
    case SlotForm::kTakesItem:
      objects->add_reference(item);
      if (name == "list_append") *result = items.list_append(target, item);
      if (name == "call_remove") *result = items.call_remove(target, item);
      if (name == "contains_by_index") *result = items.contains_by_index(target, item);
      if (name == "index_of_by_index") *result = items.index_of_by_index(target, item);
      if (name == "sequence_contains") *result = sequences.sequence_contains(target, item);
      if (name == "sequence_index_of") *result = sequences.sequence_index_of(target, item);
      break;
    case SlotForm::kIndexTakesItem:
      objects->add_reference(item);
      *result = name == "list_set_item" ? items.list_set_item(target, index32, item)
                                        : items.list_insert(target, index32, item);
      break;
    case SlotForm::kVariant:
      *result = name == "list_get_variant" ? items.list_get_variant(target, index32, &arg)
                                           : sequences.sequence_get_variant(target, index32, &arg);
      break;
    case SlotForm::kIterator:
      *result = tables->iterators->next_variant(target, &produced, &arg);
      if (*result != 0) produced = nullptr;
      break;
    case SlotForm::kNewList: {
      void** slots = name == "new_list_items" ? lists.new_list_items(index32, &produced)
                                              : lists.new_list_items_64(index, &produced);
      *result = slots ? 1 : 0;
      for (int64_t k = 0; slots && k < index; ++k) {
        objects->add_reference(item);
        items.store_item(slots, static_cast<int32_t>(k), item);
      }
      break;
    }
  }
  *kind = arg.kind;
  *payload = arg.payload;
  if (produced) items.list_append(sink, produced);
}
