// The iterator, list, list-item and sequence callback groups.
#include "list_callbacks.h"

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
  *out_item = nullptr;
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

int32_t sequence_get_variant(PyObject* sequence, int32_t index, PyObject** out_item, InteropArg* out_arg) {
  *out_item = nullptr;
  PyObject* item = PySequence_GetItem(sequence, index);
  if (!item) return item_failure_code();
  if (!convert_variant_arg(item, out_arg)) {
    Py_DECREF(item);
    return -1;
  }
  // The record may be the item itself (str, bytes, a list...): .NET reads it
  // through the reference it gets here and drops that when done. The item
  // may exist only for this read (a computed sequence), so nothing else
  // would keep it alive.
  *out_item = item;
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
