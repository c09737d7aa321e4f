// The list, collection and array members that several SiApi classes share,
// written once over the class they are registered for (`SiApi`: kClass, the
// class's full name, and kTarget, the .NET type it acts on; type_relations.h).
//
// Indices follow Python's list rules where the member is a list operation:
// item access and RemoveAt take indices as given (a negative one is out of
// range: status 2); Insert clamps like list.insert; Pop and IndexBy count a
// negative index from the end. Items cross as variant InteropArgs and come
// back as new Python objects built from the stored values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bridge.h"
#include "variant.h"
#include "variant_collections.h"

namespace refhost::members {

// Statuses of the indexed members.
constexpr int32_t kDone = 0;
constexpr int32_t kEmpty = 1;
constexpr int32_t kOutOfRange = 2;

inline bool in_range(const VariantCollection& c, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(c.items.size());
}

inline int32_t count_of(const VariantCollection& c) { return static_cast<int32_t>(c.items.size()); }

// Fixed-size collections refuse every change of their length.
inline bool refuse_resize(Call& call, const VariantCollection& c) {
  if (!c.fixed_size()) return false;
  throw_fixed_size(call);
  return true;
}

bool decode_item(Call& call, const InteropArg* item, Value* out);

// The items of a bulk source: a collection of this assembly (kind 0 with its
// handle), or a Python object that .NET reads itself (kind 2 iterable, kind 3
// sequence). `taken` false: the source is of no kind .NET takes (a value
// object, an object that is not a collection, or bulk sources switched off
// on the target). False after throwing.
bool bulk_items(Call& call, const VariantCollection& target, const InteropArg* source, bool python_as_sequence,
                std::vector<Value>* items, bool* taken);

// Removes `count` items at start, start + step, ... (step < 0), or, for
// `lowest_first`, the run start .. start + count - 1; false after throwing.
bool remove_items(Call& call, VariantCollection& c, int32_t start, int32_t count, int32_t step, bool lowest_first);

template <typename SiApi>
VariantCollection* target(Call& call, uint64_t h) {
  return require_collection(call, h, SiApi::kTarget);
}

template <typename SiApi>
int32_t SqLength(uint64_t h) {
  Call call(SiApi::kClass, "SqLength", {arg_handle("h", h)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  return c ? count_of(*c) : -1;
}

template <typename SiApi>
int32_t SqContains(uint64_t h, const InteropArg* item) {
  Call call(SiApi::kClass, "SqContains", {arg_handle("h", h), arg_record("item", item)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || !decode_item(call, item, &value)) return 0;
  for (const Value& v : c->items)
    if (value_equals(v, value)) return 1;
  return 0;
}

template <typename SiApi>
int32_t CountOf(uint64_t h, const InteropArg* item) {
  Call call(SiApi::kClass, "CountOf", {arg_handle("h", h), arg_record("item", item)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || !decode_item(call, item, &value)) return 0;
  int32_t n = 0;
  for (const Value& v : c->items) n += value_equals(v, value) ? 1 : 0;
  return n;
}

// CreateInstanceFrom...: a new collection of `Kind` holding the items read
// from the Python source.
enum class PythonSource { kList, kSequence, kIterable };

bool create_from_python(Call& call, CollectionKind kind, PythonSource source_kind, void* source, uint64_t* out);

template <typename SiApi, CollectionKind Kind>
int32_t CreateInstanceFromPyList(void* source, uint64_t* out) {
  Call call(SiApi::kClass, "CreateInstanceFromPyList", {arg_pointer("source", source)});
  if (call.scripted()) return 0;
  return create_from_python(call, Kind, PythonSource::kList, source, out) ? 1 : 0;
}

template <typename SiApi, CollectionKind Kind>
int32_t CreateInstanceFromPySequence(void* source, uint64_t* out) {
  Call call(SiApi::kClass, "CreateInstanceFromPySequence", {arg_pointer("source", source)});
  if (call.scripted()) return 0;
  return create_from_python(call, Kind, PythonSource::kSequence, source, out) ? 1 : 0;
}

template <typename SiApi, CollectionKind Kind>
int32_t CreateInstanceFromPyIterable(void* source, uint64_t* out) {
  Call call(SiApi::kClass, "CreateInstanceFromPyIterable", {arg_pointer("source", source)});
  if (call.scripted()) return 0;
  return create_from_python(call, Kind, PythonSource::kIterable, source, out) ? 1 : 0;
}

template <typename SiApi>
int32_t SqGetItem(uint64_t h, int32_t index, void** item) {
  Call call(SiApi::kClass, "SqGetItem", {arg_handle("h", h), arg_int("index", index)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || call.null_argument(item, "item")) return -1;
  if (!in_range(*c, index)) return kOutOfRange;
  *item = build_python(call, c->items[static_cast<size_t>(index)]);
  return *item ? kDone : -1;
}

template <typename SiApi>
void* SqGetItemNoCheck(uint64_t h, int32_t index) {
  Call call(SiApi::kClass, "SqGetItemNoCheck", {arg_handle("h", h), arg_int("index", index)});
  if (call.scripted()) return nullptr;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return nullptr;
  if (!in_range(*c, index)) {
    throw_index_out_of_range(call, "index");
    return nullptr;
  }
  return build_python(call, c->items[static_cast<size_t>(index)]);
}

template <typename SiApi>
int32_t SqSetItem(uint64_t h, int32_t index, const InteropArg* item) {
  Call call(SiApi::kClass, "SqSetItem", {arg_handle("h", h), arg_int("index", index), arg_record("item", item)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return -1;
  if (!in_range(*c, index)) return kOutOfRange;
  Value value;
  if (!decode_item(call, item, &value)) return -1;
  c->items[static_cast<size_t>(index)] = std::move(value);
  c->touch();
  return kDone;
}

// SqSetItemNoCheck of SiApiCntList, SqSetItemNoChek of SiApiArray and
// SiApiArrayList: the same member under two names.
template <typename SiApi>
int32_t set_item_no_check(const char* member, uint64_t h, int32_t index, const InteropArg* item) {
  Call call(SiApi::kClass, member, {arg_handle("h", h), arg_int("index", index), arg_record("item", item)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  if (!in_range(*c, index)) {
    throw_index_out_of_range(call, "index");
    return 0;
  }
  Value value;
  if (!decode_item(call, item, &value)) return 0;
  c->items[static_cast<size_t>(index)] = std::move(value);
  c->touch();
  return 0;
}

template <typename SiApi>
int32_t SqSetItemNoCheck(uint64_t h, int32_t index, const InteropArg* item) {
  return set_item_no_check<SiApi>("SqSetItemNoCheck", h, index, item);
}

template <typename SiApi>
int32_t SqSetItemNoChek(uint64_t h, int32_t index, const InteropArg* item) {
  return set_item_no_check<SiApi>("SqSetItemNoChek", h, index, item);
}

// IList.Add: the index of the new item.
template <typename SiApi>
int32_t Add(uint64_t h, const InteropArg* item) {
  Call call(SiApi::kClass, "Add", {arg_handle("h", h), arg_record("item", item)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || refuse_resize(call, *c) || !decode_item(call, item, &value)) return -1;
  c->items.push_back(std::move(value));
  c->touch();
  return count_of(*c) - 1;
}

template <typename SiApi>
int32_t Insert(uint64_t h, int32_t index, const InteropArg* item) {
  Call call(SiApi::kClass, "Insert", {arg_handle("h", h), arg_int("index", index), arg_record("item", item)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || refuse_resize(call, *c) || !decode_item(call, item, &value)) return -1;
  int64_t at = index;
  const int64_t n = static_cast<int64_t>(c->items.size());
  if (at < 0) at = std::max<int64_t>(at + n, 0);
  if (at > n) at = n;
  c->items.insert(c->items.begin() + at, std::move(value));
  c->touch();
  return static_cast<int32_t>(at);
}

template <typename SiApi>
int32_t Remove(uint64_t h, const InteropArg* item) {
  Call call(SiApi::kClass, "Remove", {arg_handle("h", h), arg_record("item", item)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || refuse_resize(call, *c) || !decode_item(call, item, &value)) return 0;
  for (auto it = c->items.begin(); it != c->items.end(); ++it) {
    if (value_equals(*it, value)) {
      c->items.erase(it);
      c->touch();
      return 1;
    }
  }
  return 0;
}

template <typename SiApi>
int32_t RemoveAt(uint64_t h, int32_t index) {
  Call call(SiApi::kClass, "RemoveAt", {arg_handle("h", h), arg_int("index", index)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || refuse_resize(call, *c)) return -1;
  if (!in_range(*c, index)) return kOutOfRange;
  c->items.erase(c->items.begin() + index);
  c->touch();
  return kDone;
}

template <typename SiApi>
int32_t Pop(uint64_t h, int32_t has_index, int32_t index, void** item) {
  Call call(SiApi::kClass, "Pop",
            {arg_handle("h", h), arg_int("has_index", has_index), arg_int("index", index)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || refuse_resize(call, *c) || call.null_argument(item, "item")) return -1;
  if (c->items.empty()) return kEmpty;
  const int64_t n = static_cast<int64_t>(c->items.size());
  int64_t at = has_index ? index : n - 1;
  if (at < 0) at += n;
  if (at < 0 || at >= n) return kOutOfRange;
  *item = build_python(call, c->items[static_cast<size_t>(at)]);
  if (!*item) return -1;
  c->items.erase(c->items.begin() + at);
  c->touch();
  return kDone;
}

template <typename SiApi>
int32_t Clear(uint64_t h) {
  Call call(SiApi::kClass, "Clear", {arg_handle("h", h)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  if (c->fixed_size()) {
    // Array's IList.Clear sets every element to its default.
    for (Value& v : c->items) v = Value{};
  } else {
    c->items.clear();
  }
  c->touch();
  return 0;
}

// 1 when the whole source was taken, 0 when .NET declines it.
template <typename SiApi>
int32_t SqInplaceConcat(uint64_t h, const InteropArg* source) {
  Call call(SiApi::kClass, "SqInplaceConcat", {arg_handle("h", h), arg_record("source", source)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || refuse_resize(call, *c)) return 0;
  std::vector<Value> items;
  bool taken = false;
  if (!bulk_items(call, *c, source, false, &items, &taken) || !taken) return 0;
  for (Value& v : items) c->items.push_back(std::move(v));
  c->touch();
  return 1;
}

template <typename SiApi>
int32_t SqInplaceRepeat(uint64_t h, int32_t count) {
  Call call(SiApi::kClass, "SqInplaceRepeat", {arg_handle("h", h), arg_int("count", count)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || refuse_resize(call, *c)) return 0;
  std::vector<Value> repeated;
  for (int32_t r = 0; r < count; ++r) repeated.insert(repeated.end(), c->items.begin(), c->items.end());
  c->set_items(std::move(repeated));
  return 0;
}

// 1 when the slice was assigned from the whole source, 0 when declined.
template <typename SiApi>
int32_t MpSetItems(uint64_t h, const InteropArg* source, int32_t start, int32_t count, int32_t step) {
  Call call(SiApi::kClass, "MpSetItems",
            {arg_handle("h", h), arg_record("source", source), arg_int("start", start), arg_int("count", count),
             arg_int("step", step)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  for (int64_t k = 0; k < count; ++k) {
    if (!in_range(*c, start + k * step)) {
      throw_index_out_of_range(call, "start");
      return 0;
    }
  }
  std::vector<Value> items;
  bool taken = false;
  if (!bulk_items(call, *c, source, true, &items, &taken) || !taken) return 0;
  if (static_cast<int64_t>(items.size()) != count) {
    call.raise("System.ArgumentException", "The source holds " + std::to_string(items.size()) +
                                               " items for a slice of " + std::to_string(count) + ".");
    return 0;
  }
  for (int64_t k = 0; k < count; ++k) c->items[static_cast<size_t>(start + k * step)] = std::move(items[k]);
  c->touch();
  return 1;
}

template <typename SiApi, bool kLowestFirstForUnitStep>
int32_t MpRemoveItems(uint64_t h, int32_t start, int32_t count, int32_t step) {
  Call call(SiApi::kClass, "MpRemoveItems",
            {arg_handle("h", h), arg_int("start", start), arg_int("count", count), arg_int("step", step)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c || refuse_resize(call, *c)) return 0;
  remove_items(call, *c, start, count, step, kLowestFirstForUnitStep && step == -1);
  return 0;
}

template <typename SiApi>
int32_t Reverse(uint64_t h) {
  Call call(SiApi::kClass, "Reverse", {arg_handle("h", h)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  std::reverse(c->items.begin(), c->items.end());
  c->touch();
  return 0;
}

template <typename SiApi>
int32_t Sort(uint64_t h, int32_t reverse) {
  Call call(SiApi::kClass, "Sort", {arg_handle("h", h), arg_int("reverse", reverse)});
  if (call.scripted()) return 0;
  VariantCollection* c = target<SiApi>(call, h);
  if (!c) return 0;
  std::vector<Value> sorted = c->items;
  if (!sort_values(&sorted, reverse != 0)) {
    call.raise("System.InvalidOperationException", "Failed to compare two elements in the array.");
    return 0;
  }
  c->set_items(std::move(sorted));
  return 0;
}

template <typename SiApi>
int32_t IndexBy(uint64_t h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                const InteropArg* item) {
  Call call(SiApi::kClass, "IndexBy",
            {arg_handle("h", h), arg_int("has_start", has_start), arg_int("start", start),
             arg_int("has_stop", has_stop), arg_int("stop", stop), arg_record("item", item)});
  if (call.scripted()) return -1;
  VariantCollection* c = target<SiApi>(call, h);
  Value value;
  if (!c || !decode_item(call, item, &value)) return -1;
  const int64_t n = static_cast<int64_t>(c->items.size());
  auto clamp = [n](int64_t i) { return i < 0 ? std::max<int64_t>(i + n, 0) : std::min(i, n); };
  const int64_t first = has_start ? clamp(start) : 0;
  const int64_t end = has_stop ? clamp(stop) : n;
  for (int64_t i = first; i < end; ++i)
    if (value_equals(c->items[static_cast<size_t>(i)], value)) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace refhost::members
