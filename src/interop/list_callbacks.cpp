// The iterator, list, list-item and sequence callback groups.
#include "list_callbacks.h"

#include <vector>

#include "composite_converters.h"
#include "interned_names.h"
#include "list_protocol.h"
#include "scalar_converters.h"

namespace {

// A Python length as the 32-bit count .NET works with; -1 with an error
// pending when the length failed or does not fit.
int32_t length_as_int32(Py_ssize_t length) {
  if (length < 0) return -1;
  if (length > INT32_MAX) {
    PyErr_Format(PyExc_OverflowError, "the value of 'length' (%zi) is out of the INT32 range", length);
    return -1;
  }
  return static_cast<int32_t>(length);
}

// -2 for an IndexError (it stays pending), -1 for any other error.
int32_t item_failure_code() { return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1; }

// Calls obj.<name>(arg) and returns the result (new) or null.
PyObject* call_method_with(PyObject* obj, PyObject* name, PyObject* arg) {
  return PyObject_CallMethodObjArgs(obj, name, arg, nullptr);
}

int32_t position_as_int32(Py_ssize_t position) {
  if (position < INT32_MIN || position > INT32_MAX) {
    PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", position);
    return -2;
  }
  return static_cast<int32_t>(position);
}

// A null element fetched while walking a sequence: the fetch's own error, or
// IndexError "item is null" when it left none.
void raise_null_element() {
  if (!PyErr_Occurred()) PyErr_SetString(PyExc_IndexError, "item is null");
}

// Items that sequence_get_variant fetched as their only owner. The payload
// handed to .NET is the object itself, which .NET reads after the callback
// has returned, so such an item cannot be released at once. .NET reads a
// sequence item by item and finishes with an item (and everything nested in
// it) before it fetches the next item of the same sequence; so fetching from
// a sequence releases the item fetched before from it and everything parked
// after that, and fetching from a parked item releases what was parked under
// its earlier siblings' readings. The sequence pointers are only compared.
// The item fetched last from a sequence stays until that sequence is read
// again on this thread (a failed fetch, past the end, also releases it).
struct ParkedItem {
  PyObject* sequence;
  PyObject* item;  // owned
};

thread_local std::vector<ParkedItem> parked_items;

void release_parked_from(std::size_t first) {
  // Popped before each release: a finalizer may call back into this file.
  while (parked_items.size() > first) {
    PyObject* item = parked_items.back().item;
    parked_items.pop_back();
    Py_DECREF(item);
  }
}

void release_finished_readings(PyObject* sequence) {
  for (std::size_t i = parked_items.size(); i-- > 0;) {
    if (parked_items[i].sequence == sequence) {
      release_parked_from(i);
      return;
    }
    if (parked_items[i].item == sequence) {
      release_parked_from(i + 1);
      return;
    }
  }
}

// Keeps the fetched item alive for .NET: released now when another owner
// (the sequence, as for tuples and lists) holds it, parked otherwise.
void keep_fetched_item(PyObject* sequence, PyObject* item) {
  if (Py_REFCNT(item) > 1) {
    Py_DECREF(item);
    return;
  }
  parked_items.push_back({sequence, item});
}

// Storage for the items of an empty list: a list of no items has no item
// array, and null is the failure answer.
PyObject* no_items[1] = {nullptr};

const IteratorCallbacks kIteratorCallbacks = {iterator_next_variant};

const ListCallbacks kListCallbacks = {
    list_length_int32,     list_length,     list_pop_at,  call_clear,
    sequence_length_int32, sequence_length, get_iterator, object_length_int32,
    new_list_items,        new_list_items_64, unicode_to_utf16_buffer,
};

const ListItemCallbacks kListItemCallbacks = {
    list_get_variant,  list_set_item,     list_append,
    list_insert,       call_remove,       contains_by_index,
    index_of_by_index, store_item,        IListWrapper_wrap_handle,
    ArrListWrapper_wrap_handle, ArrayWrapper_wrap_handle,
};

const SequenceCallbacks kSequenceCallbacks = {sequence_get_variant, sequence_contains,
                                              sequence_index_of};

}  // namespace

const IteratorCallbacks* get_iterator_callbacks() { return &kIteratorCallbacks; }
const ListCallbacks* get_list_callbacks() { return &kListCallbacks; }
const ListItemCallbacks* get_list_item_callbacks() { return &kListItemCallbacks; }
const SequenceCallbacks* get_sequence_callbacks() { return &kSequenceCallbacks; }

int32_t iterator_next_variant(PyObject* iterator, PyObject** out_item, InteropArg* out_arg) {
  if (!PyIter_Check(iterator)) {
    PyErr_Format(PyExc_TypeError, "'%.200s' object is not an iterator", Py_TYPE(iterator)->tp_name);
    return 2;
  }
  PyObject* item = PyIter_Next(iterator);
  if (PyErr_Occurred()) {
    Py_XDECREF(item);
    return 2;
  }
  if (!item) return 1;
  if (!convert_variant_arg(item, out_arg)) {
    Py_DECREF(item);
    return 2;
  }
  *out_item = item;
  return 0;
}

int32_t list_length_int32(PyObject* list) { return length_as_int32(PyList_Size(list)); }

Py_ssize_t list_length(PyObject* list) { return PyList_Size(list); }

int32_t list_pop_at(PyObject* obj, int32_t index) {
  PyObject* position = PyLong_FromLong(index);
  if (!position) return -1;
  PyObject* popped = call_method_with(obj, g_names.pop, position);
  Py_DECREF(position);
  if (!popped) return item_failure_code();
  Py_DECREF(popped);
  return 0;
}

int32_t call_clear(PyObject* obj) {
  PyObject* result = PyObject_CallMethodObjArgs(obj, g_names.clear, nullptr);
  if (!result) return -1;
  Py_DECREF(result);
  return 0;
}

int32_t sequence_length_int32(PyObject* sequence) {
  return length_as_int32(PySequence_Size(sequence));
}

Py_ssize_t sequence_length(PyObject* sequence) { return PySequence_Size(sequence); }

PyObject* get_iterator(PyObject* obj) {
  PyObject* iterator = PyObject_GetIter(obj);
  if (!iterator && PyErr_Occurred()) return nullptr;
  if (!iterator || !PyIter_Check(iterator)) {
    Py_XDECREF(iterator);
    PyErr_Format(PyExc_TypeError, "No iterator in '%s'", Py_TYPE(obj)->tp_name);
    return nullptr;
  }
  return iterator;
}

int32_t object_length_int32(PyObject* obj) { return length_as_int32(PyObject_Length(obj)); }

PyObject** new_list_items_64(int64_t count, PyObject** out_list) {
  *out_list = nullptr;
  if (count < 0) {
    PyErr_Format(PyExc_ValueError, "negative list size (%lld)", static_cast<long long>(count));
    return nullptr;
  }
  if (static_cast<uint64_t>(count) > static_cast<uint64_t>(PY_SSIZE_T_MAX)) {
    PyErr_NoMemory();
    return nullptr;
  }
  PyObject* list = PyList_New(static_cast<Py_ssize_t>(count));
  if (!list) return nullptr;
  *out_list = list;
  return count == 0 ? no_items : reinterpret_cast<PyListObject*>(list)->ob_item;
}

PyObject** new_list_items(int32_t count, PyObject** out_list) {
  return new_list_items_64(count, out_list);
}

int32_t list_get_variant(PyObject* list, int32_t index, InteropArg* out_arg) {
  PyObject* item = PyList_GetItem(list, index);  // borrowed: the list keeps it
  if (!item) return item_failure_code();
  return convert_variant_arg(item, out_arg) ? 0 : -1;
}

int32_t read_list_item_as_variant(PyObject* list, int32_t index, InteropArg* out_arg) {
  return list_get_variant(list, index, out_arg);
}

int32_t list_set_item(PyObject* list, int32_t index, PyObject* item) {
  // PyList_SetItem takes the item over, on failure too.
  if (PyList_SetItem(list, index, item) < 0) return item_failure_code();
  return 0;
}

int32_t list_append(PyObject* list, PyObject* item) {
  int appended = PyList_Append(list, item);
  Py_DECREF(item);
  if (appended < 0) return -1;
  return length_as_int32(PyList_GET_SIZE(list));
}

int32_t list_insert(PyObject* list, int32_t index, PyObject* item) {
  int inserted = PyList_Insert(list, index, item);
  Py_DECREF(item);
  if (inserted < 0) return item_failure_code();
  return 0;
}

int32_t call_remove(PyObject* obj, PyObject* item) {
  PyObject* result = call_method_with(obj, g_names.remove, item);
  Py_DECREF(item);
  if (!result) return -1;
  Py_DECREF(result);
  return 0;
}

int32_t contains_by_index(PyObject* obj, PyObject* item) {
  PyObject* result = call_method_with(obj, g_names.index, item);
  Py_DECREF(item);
  if (!result) {
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) return -1;
    PyErr_Clear();
    return 0;
  }
  Py_DECREF(result);
  return 1;
}

int32_t index_of_by_index(PyObject* obj, PyObject* item) {
  PyObject* result = call_method_with(obj, g_names.index, item);
  Py_DECREF(item);
  if (!result) {
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) return -2;
    PyErr_Clear();
    return -1;
  }
  Py_ssize_t position = 0;
  bool converted = convert_index_arg(result, &position);
  Py_DECREF(result);
  if (!converted) return -2;
  return position_as_int32(position);
}

int32_t store_item(PyObject** items, int32_t index, PyObject* item) {
  items[index] = item;
  return index;
}

int32_t sequence_get_variant(PyObject* sequence, int32_t index, InteropArg* out_arg) {
  release_finished_readings(sequence);
  PyObject* item = PySequence_GetItem(sequence, index);
  if (!item) return item_failure_code();
  if (!convert_variant_arg(item, out_arg)) {
    Py_DECREF(item);
    return -1;
  }
  keep_fetched_item(sequence, item);
  return 0;
}

// Walks the sequence comparing each element (on the left) with the item;
// the position of the first equal element, -1 when none, -2 with an error
// pending (a failed fetch, a failed comparison or a failed length).
// `reread_length`: the length is read before every step (the comparisons
// may run Python code that changes the sequence), else once.
static Py_ssize_t find_equal_element(PyObject* sequence, PyObject* item, bool reread_length) {
  Py_ssize_t length = PySequence_Size(sequence);
  if (length < 0) return -2;
  for (Py_ssize_t position = 0;; ++position) {
    if (reread_length && position > 0) {
      length = PySequence_Size(sequence);
      if (length < 0) return -2;
    }
    if (position >= length) return -1;
    PyObject* element = PySequence_GetItem(sequence, position);
    if (!element) {
      raise_null_element();
      return -2;
    }
    int equal = PyObject_RichCompareBool(element, item, Py_EQ);
    Py_DECREF(element);
    if (equal < 0) return -2;
    if (equal > 0) return position;
  }
}

int32_t sequence_contains(PyObject* sequence, PyObject* item) {
  Py_ssize_t position = find_equal_element(sequence, item, true);
  Py_DECREF(item);
  if (position == -2) return -1;
  return position >= 0 ? 1 : 0;
}

int32_t sequence_index_of(PyObject* sequence, PyObject* item) {
  Py_ssize_t position = find_equal_element(sequence, item, false);
  Py_DECREF(item);
  if (position < 0) return static_cast<int32_t>(position);
  return position_as_int32(position);
}
