// The .NET side's view of the static callback table that the module hands to
// ExchangeHost.SetPyStaticCallbacks: nine group records of function pointers,
// in wire order. Python objects are opaque pointers here.
#pragma once

#include <cstdint>

#include "bridge.h"

namespace refhost::py {

using Object = void*;

struct NetDecimal {
  uint32_t lo, mid, hi, flags;  // scale in bits 16..23 of flags, sign in bit 31
};

struct DateTimeRecord {
  uint64_t value;  // ticks in bits 0..61, kind in bits 62..63
  int64_t offset;  // ticks from UTC
};

struct ByteArrayView {
  int32_t held;
  int32_t length;
  const void* data;
};

struct ValueReaders {
  int32_t (*read_str_view)(Object str, StringView* out);
  uint8_t (*read_truth)(Object value);
  int32_t (*read_integer)(Object value, int64_t* out);
  int32_t (*read_double)(Object value, double* out);
  int32_t (*read_decimal)(Object value, NetDecimal* out);
  int32_t (*read_decimal_tuple)(Object value, NetDecimal* out);
  int32_t (*read_datetime)(Object value, DateTimeRecord* out);
  int32_t (*read_date)(Object value, uint64_t* out);
  int32_t (*read_time)(Object value, DateTimeRecord* out);
  int32_t (*read_timespan)(Object value, int64_t* out);
  void (*read_guid)(Object value, uint8_t* out);
};

struct ValueBuilders {
  Object (*wrap_handle_by_type_key)(uint64_t handle, uint64_t type_key);
  Object (*build_bool)(uint32_t byte);
  Object (*build_int32)(int32_t value);
  Object (*build_uint32)(uint32_t value);
  Object (*build_int64)(int64_t value);
  Object (*build_uint64)(uint64_t value);
  Object (*build_double)(double value);
  Object (*build_decimal)(const NetDecimal* value);
  Object (*build_datetime)(const DateTimeRecord* record);
  Object (*build_datetime_offset)(const DateTimeRecord* record);
  Object (*build_timedelta)(int64_t ticks);
  Object (*build_timezone)(const char16_t* name, int32_t length, int64_t offset_ticks);
  Object (*build_guid)(const uint8_t* bytes);
  Object (*build_char)(char16_t unit);
};

struct Buffers {
  int32_t (*record_size)();
  void (*record_init)(void* record);
  int32_t (*acquire)(Object value, void* record, ByteArrayView* view);
  void (*release)(void* record);
};

struct Wraps {
  int32_t (*wrap_handle_by_type_key_status)(uint64_t handle, uint64_t type_key, Object* out);
};

struct Iterators {
  int32_t (*next_variant)(Object iterator, Object* out_item, InteropArg* out);
};

struct Lists {
  int32_t (*list_length_int32)(Object list);
  intptr_t (*list_length)(Object list);
  int32_t (*list_pop_at)(Object list, int32_t index);
  int32_t (*call_clear)(Object list);
  int32_t (*sequence_length_int32)(Object sequence);
  intptr_t (*sequence_length)(Object sequence);
  Object (*get_iterator)(Object value);
  int32_t (*object_length_int32)(Object value);
  Object* (*new_list_items)(int32_t count, Object* out_list);
  Object* (*new_list_items_64)(int64_t count, Object* out_list);
  int32_t (*unicode_to_utf16_buffer)(Object value, Object* owner, int32_t* count, const char16_t** units);
};

struct ListItems {
  int32_t (*list_get_variant)(Object list, int32_t index, InteropArg* out);
  int32_t (*list_set_item)(Object list, int32_t index, Object item);
  int32_t (*list_append)(Object list, Object item);
  int32_t (*list_insert)(Object list, int32_t index, Object item);
  int32_t (*call_remove)(Object list, Object item);
  int32_t (*contains_by_index)(Object list, Object item);
  int32_t (*index_of_by_index)(Object list, Object item);
  int32_t (*store_item)(Object* items, int32_t index, Object item);
  Object (*ilist_wrap_handle)(uint64_t handle);
  Object (*array_list_wrap_handle)(uint64_t handle);
  Object (*array_wrap_handle)(uint64_t handle);
};

struct Sequences {
  int32_t (*sequence_get_variant)(Object sequence, int32_t index, InteropArg* out);
  int32_t (*sequence_contains)(Object sequence, Object item);
  int32_t (*sequence_index_of)(Object sequence, Object item);
};

// Group 8 of the static callback table.
struct StreamCallbacks {
  int32_t (*write)(Object stream, const uint8_t* data, int32_t count);
  int32_t (*write_byte)(Object stream, int32_t value);
  int32_t (*readinto)(Object stream, uint8_t* buffer, int32_t count);
  int32_t (*read_byte)(Object stream);
  int64_t (*seek)(Object stream, int64_t offset, int32_t origin);
  int32_t (*set_length)(Object stream, int64_t length);
  int32_t (*flush)(Object stream);
  void (*close)(Object stream);
  int32_t (*readable)(Object stream);
  int32_t (*writable)(Object stream);
  int32_t (*seekable)(Object stream);
  int64_t (*tell)(Object stream);
  int64_t (*length)(Object stream);
};

struct StaticCallbacks {
  const ValueReaders* value_readers;
  const ValueBuilders* value_builders;
  const Buffers* buffers;
  const Wraps* wraps;
  const Iterators* iterators;
  const Lists* lists;
  const ListItems* list_items;
  const Sequences* sequences;
  const StreamCallbacks* streams;
};

// The record last handed to SetPyStaticCallbacks; null before.
inline const StaticCallbacks* static_callbacks() {
  return static_cast<const StaticCallbacks*>(callback(Callback::kPyStatic));
}

inline const PyObjApiCallbacks* object_api() {
  return static_cast<const PyObjApiCallbacks*>(callback(Callback::kPyObjApi));
}

}  // namespace refhost::py
