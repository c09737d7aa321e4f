// The callbacks through which .NET reads and changes the Python lists,
// sequences and iterators handed to it, builds new Python lists and wraps
// .NET list and array handles: four groups of the static callback record.
// Every slot runs on the thread inside a delegate call, with the interpreter
// lock held. The layouts are a wire format shared with the interop assembly.
//
// "Taken over" items: the callback receives a new reference and releases it
// (or hands it on to a list) exactly once, whatever the outcome.
//
// "Handed out" items: a callback that reads an item for .NET (the iterator's
// next item, a sequence's item, a sequence element reader's element) keeps
// nothing past its return. On 0 it stores a new reference to the item in
// *out_item; the record it wrote may borrow from that item (a str, bytes or
// list record is the item itself), so .NET reads the record first and then
// drops *out_item, exactly once. On any other status *out_item is null and
// .NET owes nothing.
#pragma once

#include <Python.h>

#include <cstdint>

#include "bridge_hosts.h"

extern "C" {

struct IteratorCallbacks {
  // 0 an item (converted into *out_arg, handed out in *out_item); 1
  // exhausted; 2 an error is pending.
  int32_t (*iterator_next_variant)(PyObject* iterator, PyObject** out_item, InteropArg* out_arg);
};

struct ListCallbacks {
  int32_t (*list_length_int32)(PyObject* list);
  Py_ssize_t (*list_length)(PyObject* list);
  int32_t (*list_pop_at)(PyObject* obj, int32_t index);
  int32_t (*call_clear)(PyObject* obj);
  int32_t (*sequence_length_int32)(PyObject* sequence);
  Py_ssize_t (*sequence_length)(PyObject* sequence);
  PyObject* (*get_iterator)(PyObject* obj);
  int32_t (*object_length_int32)(PyObject* obj);
  PyObject** (*new_list_items)(int32_t count, PyObject** out_list);
  PyObject** (*new_list_items_64)(int64_t count, PyObject** out_list);
  // Slot 10: a str as UTF-16 code units owned by a bytes object; 1/0.
  int32_t (*unicode_to_utf16_buffer)(PyObject* obj, PyObject** out_owner, int32_t* out_count,
                                     const char16_t** out_units);
};

struct ListItemCallbacks {
  int32_t (*list_get_variant)(PyObject* list, int32_t index, InteropArg* out_arg);
  int32_t (*list_set_item)(PyObject* list, int32_t index, PyObject* item);
  int32_t (*list_append)(PyObject* list, PyObject* item);
  int32_t (*list_insert)(PyObject* list, int32_t index, PyObject* item);
  int32_t (*call_remove)(PyObject* obj, PyObject* item);
  int32_t (*contains_by_index)(PyObject* obj, PyObject* item);
  int32_t (*index_of_by_index)(PyObject* obj, PyObject* item);
  int32_t (*store_item)(PyObject** items, int32_t index, PyObject* item);
  PyObject* (*IListWrapper_wrap_handle)(uint64_t handle);
  PyObject* (*ArrListWrapper_wrap_handle)(uint64_t handle);
  PyObject* (*ArrayWrapper_wrap_handle)(uint64_t handle);
};

// Sequences other than lists: the items are fetched with the sequence
// protocol and may be made anew at every read, so none is borrowed.
struct SequenceCallbacks {
  // 0 the item (converted into *out_arg, handed out in *out_item); -2 the
  // index is out of range (IndexError pending); -1 any other error.
  int32_t (*sequence_get_variant)(PyObject* sequence, int32_t index, PyObject** out_item,
                                  InteropArg* out_arg);
  // The item is taken over; every element fetched for a comparison is
  // released before the callback returns. 1/0, -1 with an error pending.
  int32_t (*sequence_contains)(PyObject* sequence, PyObject* item);
  // As sequence_contains; the position, -1 when absent, -2 with an error.
  int32_t (*sequence_index_of)(PyObject* sequence, PyObject* item);
};

// The group records, constant for the life of the process.
const IteratorCallbacks* get_iterator_callbacks();
const ListCallbacks* get_list_callbacks();
const ListItemCallbacks* get_list_item_callbacks();
const SequenceCallbacks* get_sequence_callbacks();

// The slot functions, also called directly by the module.
int32_t iterator_next_variant(PyObject* iterator, PyObject** out_item, InteropArg* out_arg);

int32_t list_length_int32(PyObject* list);
Py_ssize_t list_length(PyObject* list);
int32_t list_pop_at(PyObject* obj, int32_t index);
int32_t call_clear(PyObject* obj);
int32_t sequence_length_int32(PyObject* sequence);
Py_ssize_t sequence_length(PyObject* sequence);
PyObject* get_iterator(PyObject* obj);
int32_t object_length_int32(PyObject* obj);
PyObject** new_list_items(int32_t count, PyObject** out_list);
PyObject** new_list_items_64(int64_t count, PyObject** out_list);

// Slot 0 of the list-item group; also the list reader of Object elements
// (read_list_item_as_variant is the same function).
int32_t list_get_variant(PyObject* list, int32_t index, InteropArg* out_arg);
int32_t read_list_item_as_variant(PyObject* list, int32_t index, InteropArg* out_arg);
int32_t list_set_item(PyObject* list, int32_t index, PyObject* item);
int32_t list_append(PyObject* list, PyObject* item);
int32_t list_insert(PyObject* list, int32_t index, PyObject* item);
int32_t call_remove(PyObject* obj, PyObject* item);
int32_t contains_by_index(PyObject* obj, PyObject* item);
int32_t index_of_by_index(PyObject* obj, PyObject* item);
int32_t store_item(PyObject** items, int32_t index, PyObject* item);

int32_t sequence_get_variant(PyObject* sequence, int32_t index, PyObject** out_item, InteropArg* out_arg);
int32_t sequence_contains(PyObject* sequence, PyObject* item);
int32_t sequence_index_of(PyObject* sequence, PyObject* item);

}  // extern "C"
