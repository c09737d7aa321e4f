// The callback tables through which .NET reads Python values into .NET forms,
// builds Python values, borrows buffers, wraps handles and drives the Python
// lists, sequences, iterators and file objects handed to it. Their layout is
// a wire format shared with the interop assembly: group order, slot order and
// slot signatures must not change. The tables are constant for the life of
// the process; .NET calls them on the thread inside a delegate call, with the
// interpreter lock held.
#pragma once

#include <Python.h>

#include <cstdint>

#include "composite_converters.h"
#include "date_decimal_guid.h"
#include "string_view.h"

// Python value to .NET form. 1/0 results: 0 with an error pending.
struct ValueReaderCallbacks {
  int32_t (*read_str_view)(PyObject* str, StringView* out);
  uint8_t (*read_truth)(PyObject* value);
  // 1: fits 32 signed bits, 2: 64 signed bits, 3: 64 unsigned bits; 0: error.
  int32_t (*read_integer)(PyObject* value, int64_t* out);
  int32_t (*read_double)(PyObject* value, double* out);
  int32_t (*read_decimal)(PyObject* value, NetDecimal* out);
  int32_t (*read_decimal_tuple)(PyObject* value, NetDecimal* out);
  int32_t (*read_datetime)(PyObject* value, DateTimeRecord* out);
  int32_t (*read_date)(PyObject* value, uint64_t* out);
  int32_t (*read_time)(PyObject* value, DateTimeRecord* out);
  int32_t (*read_timespan)(PyObject* value, int64_t* out);
  void (*read_guid)(PyObject* value, uint8_t* out);
};

// .NET value to a new Python object (null with an error pending).
struct ValueBuilderCallbacks {
  PyObject* (*wrap_handle_by_type_key)(uint64_t handle, uint64_t type_key);
  PyObject* (*build_bool)(uint32_t byte);  // only the low 8 bits count
  PyObject* (*build_int32)(int32_t value);
  PyObject* (*build_uint32)(uint32_t value);
  PyObject* (*build_int64)(int64_t value);
  PyObject* (*build_uint64)(uint64_t value);
  PyObject* (*build_double)(double value);
  PyObject* (*build_decimal)(const NetDecimal* value);
  PyObject* (*build_datetime)(const DateTimeRecord* record);
  PyObject* (*build_datetime_offset)(const DateTimeRecord* record);
  PyObject* (*build_timedelta)(int64_t ticks);
  PyObject* (*build_timezone)(const char16_t* name, int32_t length, int64_t offset_ticks);
  PyObject* (*build_guid)(const uint8_t* bytes);
  PyObject* (*build_char)(char16_t unit);
};

// Borrowing the buffer of a bytes-like object; .NET owns the record's memory.
struct BufferCallbacks {
  int32_t (*buffer_record_size)();
  void (*buffer_record_init)(Py_buffer* record);
  int32_t (*buffer_acquire)(PyObject* value, Py_buffer* record, ByteArrayView* view);
  void (*buffer_release)(Py_buffer* record);
};

struct WrapCallbacks {
  // 1 wrapped; 0 no type registered (handle released, no error); -1 failed
  // (handle released, *out null, error pending).
  int32_t (*wrap_handle_by_type_key_status)(uint64_t handle, uint64_t type_key, PyObject** out);
};

// The nine groups, in wire order. The list, sequence, iterator and stream
// groups are those of their own sources.
struct StaticCallbacks {
  const ValueReaderCallbacks* value_readers;
  const ValueBuilderCallbacks* value_builders;
  const BufferCallbacks* buffers;
  const WrapCallbacks* wraps;
  const void* iterators;
  const void* lists;
  const void* list_items;
  const void* sequences;
  const void* streams;
};

const ValueReaderCallbacks* get_value_reader_callbacks();
const ValueBuilderCallbacks* get_value_builder_callbacks();
const BufferCallbacks* get_buffer_callbacks();
const WrapCallbacks* get_wrap_callbacks();
const StaticCallbacks* get_static_callbacks();

// Element readers of .NET arrays and lists built from Python lists and
// sequences: 0 converted; -2 index out of range (IndexError pending); -1 any
// other failure. A sequence reader hands its item out as the sequence
// callbacks do (list_callbacks.h): a new reference in *out_item on 0, which
// .NET drops after reading the element; null and nothing owed otherwise.
using ListElementReader = int32_t (*)(PyObject* list, int32_t index, void* out);
using SequenceElementReader = int32_t (*)(PyObject* sequence, int32_t index, PyObject** out_item, void* out);

constexpr int kElementTypeCount = 100;

// Entries 0..99: the addresses of the list readers' slots; 100..199: those of
// the sequence readers, for the same element types in the same order.
struct GenericCallbacks {
  const void* entries[2 * kElementTypeCount];
};

// The table, with the element readers of g_generated_element_readers in
// their entries; the others hold readers that fail with a TypeError.
const GenericCallbacks* get_generic_callbacks();

// The element readers the generic-array code provides (generated from the
// API description): the entry of the list reader (the sequence reader's is
// index + 100) and the two readers. The list ends with index -1.
struct GeneratedElementReaders {
  int index;
  const void* list_reader;
  const void* sequence_reader;
};
extern "C" const GeneratedElementReaders g_generated_element_readers[];
// The element type served by entries i and i + 100, as its Python name.
const char* generic_element_type_name(int index);
