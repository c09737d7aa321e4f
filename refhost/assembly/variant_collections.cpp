#include "variant_collections.h"

#include <algorithm>
#include <cstring>

#include "py_callbacks.h"
#include "type_relations.h"

namespace refhost {
namespace {

constexpr const char* kIList = "System.Collections.IList";
constexpr const char* kICollection = "System.Collections.ICollection";
constexpr const char* kIEnumerable = "System.Collections.IEnumerable";
constexpr const char* kIEnumerator = "System.Collections.IEnumerator";
constexpr const char* kICloneable = "System.ICloneable";

struct KindInfo {
  CollectionKind kind;
  const char* name;       // for the control functions
  const char* type;       // .NET full type name
  const char* enumerator; // .NET type of its enumerators
};

const KindInfo kKinds[] = {
    {CollectionKind::kList, "list", "System.Collections.Generic.List`1[System.Object]",
     "System.Collections.Generic.List`1+Enumerator[System.Object]"},
    {CollectionKind::kArrayList, "arraylist", "System.Collections.ArrayList",
     "System.Collections.ArrayList+ArrayListEnumeratorSimple"},
    {CollectionKind::kArray, "array", "System.Object[]", "System.ArrayEnumerator"},
    // CollectionBase and ReadOnlyCollectionBase enumerate their inner ArrayList.
    {CollectionKind::kCollection, "collection", "Varnox.Refhost.ObjectCollection",
     "System.Collections.ArrayList+ArrayListEnumeratorSimple"},
    {CollectionKind::kReadOnly, "readonly", "Varnox.Refhost.ReadOnlyObjectCollection",
     "System.Collections.ArrayList+ArrayListEnumeratorSimple"},
    {CollectionKind::kQueue, "queue", "System.Collections.Queue", "System.Collections.Queue+QueueEnumerator"},
};

const KindInfo& info(CollectionKind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

const TypeDeclaration kTypeDeclarations[] = {
    {"System.Collections.ICollection", {kIEnumerable}},
    {"System.Collections.IList", {kICollection, kIEnumerable}},
    {"System.Collections.Generic.List`1[System.Object]", {kIList, kICollection, kIEnumerable}},
    {"System.Collections.ArrayList", {kIList, kICollection, kIEnumerable, kICloneable}},
    {"System.Array", {kIList, kICollection, kIEnumerable, kICloneable}},
    {"System.Object[]", {"System.Array"}},
    {"System.Collections.CollectionBase", {kIList, kICollection, kIEnumerable}},
    {"Varnox.Refhost.ObjectCollection", {"System.Collections.CollectionBase"}},
    {"System.Collections.ReadOnlyCollectionBase", {kICollection, kIEnumerable}},
    {"Varnox.Refhost.ReadOnlyObjectCollection", {"System.Collections.ReadOnlyCollectionBase"}},
    {"System.Collections.Queue", {kICollection, kIEnumerable, kICloneable}},
    {"System.Collections.Generic.List`1+Enumerator[System.Object]", {kIEnumerator}},
    {"System.Collections.ArrayList+ArrayListEnumeratorSimple", {kIEnumerator}},
    {"System.ArrayEnumerator", {kIEnumerator}},
    {"System.Collections.Queue+QueueEnumerator", {kIEnumerator}},
};

// An enumerator over a collection: MoveNext walks the items.
class CollectionEnumerator : public EnumeratorState {
 public:
  CollectionEnumerator(ObjectPtr collection_object, VariantCollection* collection)
      : object_(std::move(collection_object)), collection_(collection), version_(collection->version) {}

  std::unique_ptr<ObjectState> clone() const override {
    return std::make_unique<CollectionEnumerator>(*this);
  }

  int32_t move_next(Call& call, void** item) override {
    // An array's enumerator reads on; the others fail once the collection
    // has changed.
    if (!collection_->fixed_size() && collection_->version != version_) {
      call.raise("System.InvalidOperationException",
                 "Collection was modified; enumeration operation may not execute.");
      return kMoveNextError;
    }
    const std::vector<Value>& items = collection_->items;
    const int64_t end = static_cast<int64_t>(items.size()) + collection_->enumeration_skew;
    if (position_ >= end) return kMoveNextEnd;
    const int64_t at = position_++;
    // A skewed enumerator repeats the last item (or yields null) past the end.
    static const Value null_value;
    const Value& value = at < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(at)]
                         : items.empty()                        ? null_value
                                                                : items.back();
    *item = build_python(call, value);
    return *item ? kMoveNextItem : kMoveNextError;
  }

 private:
  ObjectPtr object_;  // keeps the collection alive
  VariantCollection* collection_;
  uint64_t version_;
  int64_t position_ = 0;
};

const py::StaticCallbacks* python_tables(Call& call) {
  const py::StaticCallbacks* tables = py::static_callbacks();
  if (!tables || !tables->lists || !tables->list_items || !tables->sequences || !tables->iterators ||
      !py::object_api()) {
    call.raise("System.InvalidOperationException", "The Python callback tables are not set.");
    return nullptr;
  }
  return tables;
}

// After a callback reported failure: its Python error as a .NET exception.
bool python_failure(Call& call) {
  if (!rethrow_python_error(call))
    call.raise(kPythonCallbackException, "A Python callback failed without leaving an error.");
  return false;
}

bool append_decoded(Call& call, const InteropArg& arg, std::vector<Value>* out) {
  Value value;
  if (!decode_variant(call, arg, &value)) return false;
  out->push_back(std::move(value));
  return true;
}

// The order of two comparable values (same comparable kind); -1, 0, 1.
template <typename T>
int order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool comparable(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ValueKind::kInteger:
      return a.integer_kind == b.integer_kind;
    case ValueKind::kString:
    case ValueKind::kBool:
    case ValueKind::kDouble:
    case ValueKind::kDateTime:
    case ValueKind::kTimeSpan:
      return true;
    default:
      return false;
  }
}

int compare(const Value& a, const Value& b) {
  if (a.kind == ValueKind::kNull || b.kind == ValueKind::kNull)
    return order(a.kind != ValueKind::kNull, b.kind != ValueKind::kNull);
  switch (a.kind) {
    case ValueKind::kInteger:
      return a.integer_kind == IntegerKind::kUInt64 ? order(a.integer, b.integer) : order(a.as_int64(), b.as_int64());
    case ValueKind::kString:
      return order(a.text, b.text);
    case ValueKind::kBool:
      return order(a.boolean, b.boolean);
    case ValueKind::kDouble:
      // Double.CompareTo: NaN first, equal to itself.
      if (a.number != a.number || b.number != b.number) return order(a.number == a.number, b.number == b.number);
      return order(a.number, b.number);
    case ValueKind::kDateTime:
      return order(a.date.value & 0x3FFFFFFFFFFFFFFFull, b.date.value & 0x3FFFFFFFFFFFFFFFull);
    case ValueKind::kTimeSpan:
      return order(a.ticks, b.ticks);
    default:
      return 0;
  }
}

}  // namespace

VariantCollection::VariantCollection(CollectionKind k, std::vector<Value> initial)
    : kind(k), items(std::move(initial)), capacity(static_cast<int32_t>(items.size())) {}

std::unique_ptr<ObjectState> VariantCollection::clone() const {
  return std::make_unique<VariantCollection>(*this);
}

ObjectPtr VariantCollection::get_enumerator(Call&, const ObjectPtr& self) {
  if (null_enumerator) return nullptr;
  ObjectPtr enumerator = make_object(info(kind).enumerator, false);
  enumerator->state = std::make_unique<CollectionEnumerator>(self, this);
  return enumerator;
}

void VariantCollection::set_items(std::vector<Value> replacement) {
  items = std::move(replacement);
  touch();
}

const char* collection_type_name(CollectionKind kind) { return info(kind).type; }

bool collection_kind_by_name(const char* name, CollectionKind* kind) {
  if (!name) return false;
  for (const KindInfo& k : kKinds) {
    if (std::strcmp(k.name, name) == 0) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

ObjectPtr make_collection(CollectionKind kind, std::vector<Value> items) {
  ObjectPtr object = make_object(info(kind).type, false);
  object->state = std::make_unique<VariantCollection>(kind, std::move(items));
  return object;
}

VariantCollection* collection_of(Object& object) {
  if (!object.state) {
    for (const KindInfo& k : kKinds) {
      if (std::strcmp(k.type, object.type_name) == 0) {
        object.state = std::make_unique<VariantCollection>(k.kind, std::vector<Value>{});
        break;
      }
    }
  }
  return dynamic_cast<VariantCollection*>(object.state.get());
}

VariantCollection* require_collection(Call& call, uint64_t h, const char* target) {
  ObjectPtr object = call.object(h);
  if (!object) return nullptr;
  if (!is_of_type(object->type_name, target)) {
    call.raise("System.InvalidCastException", std::string("Unable to cast object of type '") + object->type_name +
                                                  "' to type '" + target + "'.");
    return nullptr;
  }
  VariantCollection* collection = collection_of(*object);
  if (!collection) {
    call.raise("System.InvalidOperationException",
               std::string("The reference host keeps no items for objects of type '") + object->type_name + "'.");
  }
  return collection;
}

bool read_python_list(Call& call, void* list, std::vector<Value>* out) {
  const py::StaticCallbacks* tables = python_tables(call);
  if (!tables) return false;
  const int32_t count = tables->lists->list_length_int32(list);
  if (count < 0) return python_failure(call);
  for (int32_t i = 0; i < count; ++i) {
    InteropArg arg{0, 0};
    if (tables->list_items->list_get_variant(list, i, &arg) != 0) return python_failure(call);
    if (!append_decoded(call, arg, out)) return false;
  }
  return true;
}

bool read_python_sequence(Call& call, void* sequence, std::vector<Value>* out) {
  const py::StaticCallbacks* tables = python_tables(call);
  if (!tables) return false;
  const int32_t count = tables->lists->sequence_length_int32(sequence);
  if (count < 0) return python_failure(call);
  for (int32_t i = 0; i < count; ++i) {
    InteropArg arg{0, 0};
    if (tables->sequences->sequence_get_variant(sequence, i, &arg) != 0) return python_failure(call);
    if (!append_decoded(call, arg, out)) return false;
  }
  return true;
}

bool read_python_iterable(Call& call, void* iterable, std::vector<Value>* out) {
  const py::StaticCallbacks* tables = python_tables(call);
  if (!tables) return false;
  const PyObjApiCallbacks* objects = py::object_api();
  void* iterator = tables->lists->get_iterator(iterable);
  if (!iterator) return python_failure(call);
  bool ok = true;
  for (;;) {
    void* item = nullptr;
    InteropArg arg{0, 0};
    const int32_t status = tables->iterators->next_variant(iterator, &item, &arg);
    if (status == 1) break;
    if (status != 0) {
      ok = python_failure(call);
      break;
    }
    ok = append_decoded(call, arg, out);
    objects->drop_reference(item);
    if (!ok) break;
  }
  objects->drop_reference(iterator);
  return ok;
}

void* build_python_list(Call& call, const std::vector<Value>& items) {
  Value list;
  list.kind = ValueKind::kList;
  list.items = items;
  return build_python(call, list);
}

bool sort_values(std::vector<Value>* items, bool descending) {
  const Value* first = nullptr;
  for (const Value& v : *items) {
    if (v.kind == ValueKind::kNull) continue;
    if (!first) {
      if (!comparable(v, v)) return false;
      first = &v;
    } else if (!comparable(*first, v)) {
      return false;
    }
  }
  std::stable_sort(items->begin(), items->end(), [descending](const Value& a, const Value& b) {
    return descending ? compare(b, a) < 0 : compare(a, b) < 0;
  });
  return true;
}

void throw_fixed_size(Call& call) { call.raise("System.NotSupportedException", "Collection was of a fixed size."); }

void throw_index_out_of_range(Call& call, const char* parameter) {
  call.raise("System.ArgumentOutOfRangeException",
             std::string("Index was out of range. Must be non-negative and less than the size of the "
                         "collection. (Parameter '") +
                 parameter + "')");
}

}  // namespace refhost
