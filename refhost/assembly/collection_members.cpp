#include "collection_members.h"

namespace refhost::members {

bool decode_item(Call& call, const InteropArg* item, Value* out) {
  if (call.null_argument(item, "item")) return false;
  return decode_variant(call, *item, out);
}

bool bulk_items(Call& call, const VariantCollection& target, const InteropArg* source, bool python_as_sequence,
                std::vector<Value>* items, bool* taken) {
  *taken = false;
  if (call.null_argument(source, "source")) return false;
  void* python_object = reinterpret_cast<void*>(static_cast<uintptr_t>(source->payload));
  switch (source->kind) {
    case 0: {
      if (source->payload == 0) {
        call.null_argument(nullptr, "source");
        return false;
      }
      ObjectPtr object = call.object(source->payload);
      if (!object) return false;
      VariantCollection* collection = collection_of(*object);
      if (!collection || !target.takes_bulk_sources) return true;
      *items = collection->items;  // a snapshot: the source may be the target itself
      *taken = true;
      return true;
    }
    case 1:
      return true;  // a value object is no collection
    case 2:
    case 3: {
      const bool ok = source->kind == 3 || python_as_sequence ? read_python_sequence(call, python_object, items)
                                                              : read_python_iterable(call, python_object, items);
      *taken = ok;
      return ok;
    }
    default:
      call.raise("System.ArgumentException",
                 "Unknown source kind " + std::to_string(source->kind) + ". (Parameter 'source')");
      return false;
  }
}

bool remove_items(Call& call, VariantCollection& c, int32_t start, int32_t count, int32_t step, bool lowest_first) {
  if (count < 0) {
    call.raise("System.ArgumentOutOfRangeException", "Non-negative number required. (Parameter 'count')");
    return false;
  }
  if (count == 0) return true;
  const int64_t n = static_cast<int64_t>(c.items.size());
  if (lowest_first) {
    if (start < 0 || start + static_cast<int64_t>(count) > n) {
      call.raise("System.ArgumentException",
                 "Offset and length were out of bounds for the array or count is greater than the number of "
                 "elements from index to the end of the source collection.");
      return false;
    }
    c.items.erase(c.items.begin() + start, c.items.begin() + start + count);
    c.touch();
    return true;
  }
  if (count > 1 && step >= 0) {
    call.raise("System.ArgumentException", "The step must be negative. (Parameter 'step')");
    return false;
  }
  for (int64_t k = 0; k < count; ++k) {
    const int64_t index = start + k * step;
    if (index < 0 || index >= n) {
      throw_index_out_of_range(call, "start");
      return false;
    }
  }
  // From the highest index down, so that the indices still to remove stay put.
  for (int64_t k = 0; k < count; ++k) c.items.erase(c.items.begin() + (start + k * step));
  c.touch();
  return true;
}

bool create_from_python(Call& call, CollectionKind kind, PythonSource source_kind, void* source, uint64_t* out) {
  if (call.null_argument(source, "source") || call.null_argument(out, "result")) return false;
  std::vector<Value> items;
  bool ok = false;
  switch (source_kind) {
    case PythonSource::kList:
      ok = read_python_list(call, source, &items);
      break;
    case PythonSource::kSequence:
      ok = read_python_sequence(call, source, &items);
      break;
    case PythonSource::kIterable:
      ok = read_python_iterable(call, source, &items);
      break;
  }
  if (!ok) return false;
  *out = HandleTable::instance().add(make_collection(kind, std::move(items)));
  return true;
}

}  // namespace refhost::members
