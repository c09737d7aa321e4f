// The non-generic .NET collections of the reference host: objects that store
// object-typed items (Values, see variant.h) and that the SiApi list,
// collection and array classes act on.
//
//   kind          .NET type                                       is a
//   kList         System.Collections.Generic.List`1[System.Object]  IList
//   kArrayList    System.Collections.ArrayList                    IList
//   kArray        System.Object[]                                 Array (IList of a fixed size)
//   kCollection   Varnox.Refhost.ObjectCollection                 CollectionBase (IList)
//   kReadOnly     Varnox.Refhost.ReadOnlyObjectCollection         ReadOnlyCollectionBase (ICollection)
//   kQueue        System.Collections.Queue                        ICollection
//
// Every collection is enumerable (enumeration.h); its enumerators fail once
// the collection has changed, as .NET's do. An object of one of these types
// made without items (refhost_new_object) gets an empty collection on first
// use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge.h"
#include "enumeration.h"
#include "model.h"
#include "variant.h"

namespace refhost {

enum class CollectionKind { kList, kArrayList, kArray, kCollection, kReadOnly, kQueue };

class VariantCollection : public ObjectState, public Enumerable {
 public:
  VariantCollection(CollectionKind kind, std::vector<Value> items);

  std::unique_ptr<ObjectState> clone() const override;
  // Collections are reference objects: identity only.
  bool equals(const ObjectState& other) const override { return &other == this; }
  ObjectPtr get_enumerator(Call& call, const ObjectPtr& self) override;

  // Replaces the items (and counts as a change).
  void set_items(std::vector<Value> items);
  // Marks a change: enumerators made before it fail.
  void touch() { ++version; }
  bool fixed_size() const { return kind == CollectionKind::kArray; }

  const CollectionKind kind;
  std::vector<Value> items;
  uint64_t version = 0;
  int32_t capacity = 0;  // ArrayList: raised by EnsureCapacity

  // Test controls (refhost_lists_configure).
  bool takes_bulk_sources = true;  // SqInplaceConcat / MpSetItems accept collections
  int32_t enumeration_skew = 0;    // enumerators yield this many items more (or fewer)
  bool null_enumerator = false;    // GetEnumerator hands out a null enumerator
};

const char* collection_type_name(CollectionKind kind);
// The kind named "list", "arraylist", "array", "collection", "readonly" or
// "queue"; false for another name.
bool collection_kind_by_name(const char* name, CollectionKind* kind);

ObjectPtr make_collection(CollectionKind kind, std::vector<Value> items);
// The collection state of an object (attached on first use to an object of a
// collection type made without one); null for other objects.
VariantCollection* collection_of(Object& object);

// The collection behind a handle for a SiApi class acting on `target`: null
// after throwing (a bad handle, InvalidCastException for an object that is
// not a `target`, InvalidOperationException for one without items).
VariantCollection* require_collection(Call& call, uint64_t h, const char* target);

// Reading Python sources through the module's list, sequence and iterator
// callbacks; false after throwing on `call`.
bool read_python_list(Call& call, void* list, std::vector<Value>* out);
bool read_python_sequence(Call& call, void* sequence, std::vector<Value>* out);
bool read_python_iterable(Call& call, void* iterable, std::vector<Value>* out);

// A new Python list of the items, made through new_list_items and
// store_item; null after throwing.
void* build_python_list(Call& call, const std::vector<Value>& items);

// Comparer.Default of the boxed values, for sorting: nulls first, then
// values of one comparable kind (numbers of one .NET type, strings
// (ordinal), booleans, dates, time spans). False when two items cannot be
// compared.
bool sort_values(std::vector<Value>* items, bool descending);

// The .NET exception texts the collections throw.
void throw_fixed_size(Call& call);
void throw_index_out_of_range(Call& call, const char* parameter);

}  // namespace refhost
