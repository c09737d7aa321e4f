// The Python list behaviour over a .NET list, written once for every list
// kind of the module: the interop base types (`_IListWrapper`,
// `_ColBaseWrapper`, `_ArrListWrapper`, `_ArrayWrapper`, whose items cross as
// variant values and come back as Python objects .NET built), the
// concrete collections of one element type (whose items cross as element
// handles and come back as new wrappers of the element class) and the typed
// arrays of one element type (whose elements cross in the form of their
// element type and are built from their .NET form).
//
// A list kind K tells the templates how to reach .NET and how items cross:
//   using Element;                     the converted item (InteropArg, uint64_t,
//                                      an element record)
//   static int convert(PyObject*, void* Element*)   the "O&" converter
//   using Item;                        what .NET hands out (PyObject*, uint64_t,
//                                      an element buffer)
//   static PyObject* take(Item)        a new reference; null with an error pending
//   static void drop(Item)             releases an item not taken
//   static int32_t length(h), SqGetItem(h, i, Item*), SqGetItemNoCheck(h, i)
//     (returns an Item), SqSetItem(h, i, e), set_in_range(h, i, e), Add(h, e), Insert(h, i, e),
//     Remove(h, e), RemoveAt(h, i), Pop(h, has_index, i, Item*), Clear(h),
//     SqInplaceConcat(h, bulk), SqInplaceRepeat(h, n), MpSetItems(h, bulk, start,
//     count, step), MpRemoveItems(h, start, count, step), Reverse(h), Sort(h, r),
//     IndexBy(h, has_start, start, has_stop, stop, e), CountOf(h, e),
//     SqContains(h, e)                the delegates, each a counted .NET call
//   kRemoves                           false for a fixed-size list (.NET arrays)
//   kArrayList                         removes runs by their lowest index and
//                                      learns how many items extend brings
// Only the operations a type installs are instantiated, so a kind needs only
// the delegates those reach.
//
// Every operation calls .NET with the wrapper's handle first; the module keeps
// no copy of the items. After each call a pending Python error fails the
// operation whatever the delegate returned. Lists produced (copy, slices, +,
// *) are new Python lists.
#pragma once

#include <Python.h>

#include <cstdint>

#include "composite_converters.h"
#include "list_protocol_support.h"
#include "py_ref.h"
#include "scalar_converters.h"
#include "wrapper_object.h"

namespace list_protocol {

using namespace list_support;

inline uint64_t handle_of(PyObject* self) { return wrapper_handle(self); }

template <class K>
bool read_length(PyObject* self, Py_ssize_t* length) {
  return length_result(K::length(handle_of(self)), length);
}

// An item .NET handed out with no error pending, as a new reference.
template <class K>
PyObject* take_item(typename K::Item item) {
  if (PyErr_Occurred()) {
    K::drop(item);
    return nullptr;
  }
  return K::take(item);
}

// The item of an item getter's status (0 done, 2 out of range); a status
// is judged by itself, other statuses by .NET's error.
template <class K>
PyObject* item_of_status(int32_t status, typename K::Item item) {
  if (status == 0) return take_item<K>(item);
  K::drop(item);
  if (status == 2) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
  } else {
    raise_unexpected_status(status);
  }
  return nullptr;
}

// 0 for status 0 (done), -1 with IndexError for 2 or .NET's error otherwise.
inline int result_of_status(int32_t status) {
  if (status == 0 && !PyErr_Occurred()) return 0;
  if (status == 2) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
    return -1;
  }
  raise_unexpected_status(status);
  return -1;
}

template <class K>
PyObject* get_item(PyObject* self, Py_ssize_t index) {
  if (!check_int32_index(index)) return nullptr;
  typename K::Item item{};
  int32_t status = K::SqGetItem(handle_of(self), static_cast<int32_t>(index), &item);
  return item_of_status<K>(status, item);
}

template <class K>
int set_item(PyObject* self, Py_ssize_t index, PyObject* value) {
  if (!check_int32_index(index)) return -1;
  typename K::Element item{};
  if (!K::convert(value, &item)) return -1;
  return result_of_status(K::SqSetItem(handle_of(self), static_cast<int32_t>(index), item));
}

inline int refuse_removal() {
  PyErr_SetString(PyExc_ValueError, "elements removing not supported");
  return -1;
}

template <class K>
int delete_item(PyObject* self, Py_ssize_t index) {
  if constexpr (!K::kRemoves) {
    (void)self;
    (void)index;
    return refuse_removal();
  } else {
    if (!check_int32_index(index)) return -1;
    return result_of_status(K::RemoveAt(handle_of(self), static_cast<int32_t>(index)));
  }
}

// The item at an index known to be in range, as a new reference; null with
// an error pending.
template <class K>
PyObject* item_in_range(PyObject* self, Py_ssize_t index) {
  return take_item<K>(K::SqGetItemNoCheck(handle_of(self), static_cast<int32_t>(index)));
}

// Stores the items 0 .. length - 1 into list slots offset .. offset + length - 1.
template <class K>
bool read_all_items(PyObject* self, Py_ssize_t length, PyObject* list, Py_ssize_t offset) {
  for (Py_ssize_t k = 0; k < length; ++k) {
    PyObject* item = item_in_range<K>(self, k);
    if (!item) return false;
    PyList_SET_ITEM(list, offset + k, item);
  }
  return true;
}

template <class K>
bool write_in_range(PyObject* self, Py_ssize_t index, PyObject* value) {
  typename K::Element item{};
  if (!K::convert(value, &item)) return false;
  K::set_in_range(handle_of(self), static_cast<int32_t>(index), item);
  return !PyErr_Occurred();
}

template <class K>
PyObject* read_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count) {
  if (count < 1) return PyList_New(0);
  PyRef list(PyList_New(count));
  if (!list) return nullptr;
  for (Py_ssize_t k = 0; k < count; ++k) {
    PyObject* item = item_in_range<K>(self, start + k * step);
    if (!item) return nullptr;
    PyList_SET_ITEM(list.get(), k, item);
  }
  return list.release();
}

// The items of an exact list or tuple as they are now: a new tuple (the tuple
// itself, which cannot change), or null with the error pending.
inline PyObject* stable_items(PyObject* source) {
  if (PyTuple_CheckExact(source)) {
    Py_INCREF(source);
    return source;
  }
  return PyList_AsTuple(source);
}

inline int raise_slice_size(Py_ssize_t size, Py_ssize_t count) {
  PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd", size,
               count);
  return -1;
}

// Writes the items of an exact list or tuple at start, start + step, ...
template <class K>
int write_slice_items(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count, PyObject* items) {
  for (Py_ssize_t k = 0; k < count; ++k) {
    PyObject* value = fast_item(items, k, count);
    if (!value) return -1;
    bool written = write_in_range<K>(self, start + k * step, value);
    Py_DECREF(value);
    if (!written) return -1;
  }
  return 0;
}

// Reading a user sequence runs its Python code (__len__, __getitem__), which
// may shrink this collection: every index of the slice must still hold an
// item before the unchecked writes, or nothing is written. A fixed-length
// array cannot shrink.
template <class K>
bool slice_still_fits(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count) {
  if constexpr (!K::kRemoves) return true;
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return false;
  Py_ssize_t highest = step > 0 ? start + (count - 1) * step : start;
  if (count > 0 && highest >= length) {
    PyErr_SetString(PyExc_IndexError, "list assignment index out of range");
    return false;
  }
  return true;
}

// Slice assignment keeps the number of items: the source has exactly
// `count` items, written at start, start + step, ... A sequence that .NET
// does not take in one call is read completely before the first write, as
// the interpreter's own list does: the source may be this very collection
// (c[::-1] = c), whose items the writes would otherwise overwrite before
// they are read.
template <class K>
int assign_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count, PyObject* source) {
  if (PyList_CheckExact(source) || PyTuple_CheckExact(source)) {
    // Converting an item can run Python code that changes a list: its items
    // are taken from a copy made before the first one is stored.
    PyRef items(stable_items(source));
    if (!items) return -1;
    Py_ssize_t size = PyTuple_GET_SIZE(items.get());
    if (size != count) return raise_slice_size(size, count);
    return write_slice_items<K>(self, start, step, count, items.get());
  }
  if (!is_sized_sequence(source)) {
    PyErr_SetString(PyExc_TypeError, "must assign iterable to extended slice");
    return -1;
  }
  Py_ssize_t size = 0;
  if (!sequence_size(source, &size)) return -1;
  if (size != count) return raise_slice_size(size, count);
  InteropArg bulk{0, 0};
  if (bulk_source_ref(source, &bulk)) {
    int32_t taken = K::MpSetItems(handle_of(self), &bulk, static_cast<int32_t>(start), static_cast<int32_t>(count),
                                  narrow_step(step));
    if (PyErr_Occurred()) return -1;
    if (taken == 1) return 0;
  }
  PyRef items(PyList_New(count));
  if (!items || !copy_indexed_items(source, count, items.get(), 0)) return -1;
  if (!slice_still_fits<K>(self, start, step, count)) return -1;
  return write_slice_items<K>(self, start, step, count, items.get());
}

// .NET removes a slice in one call, from the highest index down: the step
// passed is never positive. ArrayList removes a contiguous run by its lowest
// index.
template <class K>
int delete_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count) {
  if constexpr (!K::kRemoves) {
    (void)self;
    (void)start;
    (void)step;
    (void)count;
    return refuse_removal();
  } else {
    if (step > 0) {
      start += (count - 1) * step;
      step = -step;
    }
    if (K::kArrayList && step == -1) start = start + 1 - count;
    if (start < 0) start = 0;
    K::MpRemoveItems(handle_of(self), static_cast<int32_t>(start), static_cast<int32_t>(count), narrow_step(step));
    return PyErr_Occurred() ? -1 : 0;
  }
}

template <class K>
Py_ssize_t sq_length(PyObject* self) {
  Py_ssize_t length = 0;
  return read_length<K>(self, &length) ? length : -1;
}

template <class K>
PyObject* get_length(PyObject* self, void*) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return nullptr;
  return PyLong_FromSsize_t(length);
}

template <class K>
PyObject* subscript(PyObject* self, PyObject* key) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return nullptr;
  if (PyIndex_Check(key)) {
    Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (index == -1 && PyErr_Occurred()) return nullptr;
    if (index < 0) index += length;
    return get_item<K>(self, index);
  }
  if (PySlice_Check(key)) {
    Py_ssize_t start, stop, step;
    if (slice_unpack(key, &start, &stop, &step) < 0) return nullptr;
    Py_ssize_t count = slice_adjust_indices(length, &start, &stop, step);
    return read_slice<K>(self, start, step, count);
  }
  raise_bad_key(key);
  return nullptr;
}

template <class K>
int ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return -1;
  if (PyIndex_Check(key)) {
    Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (index == -1 && PyErr_Occurred()) return -1;
    if (index < 0) index += length;
    return value ? set_item<K>(self, index, value) : delete_item<K>(self, index);
  }
  if (PySlice_Check(key)) {
    Py_ssize_t start, stop, step;
    if (slice_unpack(key, &start, &stop, &step) < 0) return -1;
    Py_ssize_t count = slice_adjust_indices(length, &start, &stop, step);
    return value ? assign_slice<K>(self, start, step, count, value) : delete_slice<K>(self, start, step, count);
  }
  raise_bad_key(key);
  return -1;
}

template <class K>
PyObject* sq_item(PyObject* self, Py_ssize_t index) {
  return get_item<K>(self, index);
}

template <class K>
int sq_ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
  return value ? set_item<K>(self, index, value) : delete_item<K>(self, index);
}

// 1 / 0, or -1 with an error pending; the value is converted first. Any
// non-zero answer counts as present.
template <class K>
int contains_value(PyObject* self, PyObject* value) {
  typename K::Element item{};
  if (!K::convert(value, &item)) return -1;
  int32_t found = K::SqContains(handle_of(self), item);
  if (PyErr_Occurred()) return -1;
  return found != 0 ? 1 : 0;
}

// x + other. The result is sized from x's length and other's size, checked
// before anything is read, and other's items are taken only as far as that
// size: a size that other does not really hold fails on the first missing
// item rather than running on.
template <class K>
PyObject* concat(PyObject* self, PyObject* other) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return nullptr;
  bool exact = PyList_CheckExact(other) || PyTuple_CheckExact(other);
  if (exact || is_sized_sequence(other)) {
    // Reading the items can run Python code that changes a list operand:
    // its items are taken from a copy made before.
    PyRef items(exact ? stable_items(other) : nullptr);
    if (exact && !items) return nullptr;
    Py_ssize_t size = 0;
    if (exact) {
      size = PyTuple_GET_SIZE(items.get());
    } else if (!sequence_size(other, &size)) {
      return nullptr;
    }
    PyRef list(new_concat_list(length, size));
    if (!list || !read_all_items<K>(self, length, list.get(), 0)) return nullptr;
    bool copied = exact ? copy_fast_items(items.get(), size, list.get(), length)
                        : copy_indexed_items(other, size, list.get(), length);
    return copied ? list.release() : nullptr;
  }
  if (is_iterable_or_sequence(other)) {
    PyRef list(PyList_New(length));
    if (!list || !read_all_items<K>(self, length, list.get(), 0) || !append_iterated_items(other, list.get()))
      return nullptr;
    return list.release();
  }
  raise_not_iterable_or_sequence();
  return nullptr;
}

// x * count: each item is read once; the same object stands at j, j + n, ...
template <class K>
PyObject* repeat(PyObject* self, Py_ssize_t count) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return nullptr;
  if (count < 0) count = 0;
  if (length == 0 || count == 0) return PyList_New(0);
  if (length > PY_SSIZE_T_MAX / count) return PyErr_NoMemory();
  PyRef items(PyList_New(length));
  if (!items || !read_all_items<K>(self, length, items.get(), 0)) return nullptr;
  if (count == 1) return items.release();
  return repeat_items(items.get(), count);
}

template <class K>
bool add_value(PyObject* self, PyObject* value) {
  typename K::Element item{};
  if (!K::convert(value, &item)) return false;
  K::Add(handle_of(self), item);
  return !PyErr_Occurred();
}

// Before items of a source of known length are added one by one. A .NET
// collection counts its items in an Int32: a source longer than that fails at
// once with the MemoryError a Python list raises when it cannot make room for
// them, instead of adding items until memory runs out (a `__len__` may say
// sys.maxsize). ArrayList then learns how many items are about to come.
template <class K>
bool prepare_additions(PyObject* self, Py_ssize_t count) {
  if (count > INT32_MAX) {
    PyErr_NoMemory();
    return false;
  }
  if constexpr (K::kArrayList) {
    K::EnsureCapacity(handle_of(self), static_cast<int32_t>(count));
    return !PyErr_Occurred();
  } else {
    (void)self;
    (void)count;
    return true;
  }
}

template <class K>
bool extend_with(PyObject* self, PyObject* source) {
  InteropArg bulk{0, 0};
  if (bulk_source_ref(source, &bulk)) {
    int32_t taken = K::SqInplaceConcat(handle_of(self), &bulk);
    if (PyErr_Occurred()) return false;
    if (taken == 1) return true;
  }
  if (PyList_CheckExact(source) || PyTuple_CheckExact(source)) {
    Py_ssize_t size = PySequence_Fast_GET_SIZE(source);
    if (!prepare_additions<K>(self, size)) return false;
    for (Py_ssize_t k = 0; k < size; ++k) {
      PyObject* value = fast_item(source, k, size);
      if (!value) return false;
      bool added = add_value<K>(self, value);
      Py_DECREF(value);
      if (!added) return false;
    }
    return true;
  }
  if (is_sized_sequence(source)) {
    Py_ssize_t size = 0;
    if (!sequence_size(source, &size)) return false;
    if (!prepare_additions<K>(self, size)) return false;
    for (Py_ssize_t k = 0; k < size; ++k) {
      PyObject* value = PySequence_GetItem(source, k);
      if (!value) return false;
      bool added = add_value<K>(self, value);
      Py_DECREF(value);
      if (!added) return false;
    }
    return true;
  }
  if (is_iterable_or_sequence(source)) {
    PyObject* iterator = iterator_of(source);
    if (!iterator) return false;
    bool ok = true;
    while (PyObject* value = PyIter_Next(iterator)) {
      ok = add_value<K>(self, value);
      Py_DECREF(value);
      if (!ok) break;
    }
    Py_DECREF(iterator);
    return ok && !PyErr_Occurred();
  }
  raise_not_iterable_or_sequence();
  return false;
}

template <class K>
PyObject* inplace_concat(PyObject* self, PyObject* other) {
  if (!extend_with<K>(self, other)) return nullptr;
  Py_INCREF(self);
  return self;
}

template <class K>
PyObject* inplace_repeat(PyObject* self, Py_ssize_t count) {
  if (count < INT32_MIN || count > INT32_MAX) {
    PyErr_Format(PyExc_OverflowError, "the value of 'count' (%zi) is out of the INT32 range", count);
    return nullptr;
  }
  K::SqInplaceRepeat(handle_of(self), static_cast<int32_t>(count));
  if (PyErr_Occurred()) return nullptr;
  Py_INCREF(self);
  return self;
}

// Methods.

template <class K>
PyObject* method_append(PyObject* self, PyObject* value) {
  if (!add_value<K>(self, value)) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_insert(PyObject* self, PyObject* args) {
  Py_ssize_t index = 0;
  typename K::Element item{};
  if (!PyArg_ParseTuple(args, "nO&:insert", &index, K::convert, &item)) return nullptr;
  if (!check_int32_index(index)) return nullptr;
  K::Insert(handle_of(self), static_cast<int32_t>(index), item);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_extend(PyObject* self, PyObject* source) {
  if (!extend_with<K>(self, source)) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_remove(PyObject* self, PyObject* value) {
  typename K::Element item{};
  if (!K::convert(value, &item)) return nullptr;
  int32_t removed = K::Remove(handle_of(self), item);
  if (PyErr_Occurred()) return nullptr;
  if (removed == 0) {
    PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
    return nullptr;
  }
  Py_RETURN_NONE;
}

// pop(): the last item; pop(i): the item at i (a negative i counts from the
// end, on the .NET side). The has-index flag .NET receives is the number of
// positional arguments, so pop(None) asks for index 0, as pop(0) does.
template <class K>
PyObject* method_pop(PyObject* self, PyObject* args) {
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  if (check_arg_count(given, "pop", 0, 1)) return nullptr;
  Py_ssize_t index = 0;
  if (given == 1 && !parse_optional_index_arg(args, &index)) return nullptr;
  if (!check_int32_index(index)) return nullptr;
  typename K::Item item{};
  int32_t status = K::Pop(handle_of(self), static_cast<int32_t>(given), static_cast<int32_t>(index), &item);
  if (status == 0) return take_item<K>(item);
  K::drop(item);
  if (status == 1) {
    PyErr_SetString(PyExc_IndexError, "pop from empty list");
  } else if (status == 2) {
    PyErr_SetString(PyExc_IndexError, "pop index out of range");
  } else {
    raise_unexpected_status(status);
  }
  return nullptr;
}

template <class K>
PyObject* method_clear(PyObject* self, PyObject*) {
  K::Clear(handle_of(self));
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_index(PyObject* self, PyObject* args) {
  typename K::Element item{};
  Py_ssize_t start = 0, stop = 0;
  if (!PyArg_ParseTuple(args, "O&|nn:index", K::convert, &item, &start, &stop)) return nullptr;
  if (!check_int32_index(start) || !check_int32_index(stop)) return nullptr;
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  int32_t found = K::IndexBy(handle_of(self), given > 1 ? 1 : 0, static_cast<int32_t>(start), given > 2 ? 1 : 0,
                             static_cast<int32_t>(stop), item);
  if (PyErr_Occurred()) return nullptr;
  if (found < 0) {
    PyErr_SetString(PyExc_ValueError, "value is not in list");
    return nullptr;
  }
  return PyLong_FromLong(found);
}

template <class K>
PyObject* method_count(PyObject* self, PyObject* value) {
  typename K::Element item{};
  if (!K::convert(value, &item)) return nullptr;
  int32_t counted = K::CountOf(handle_of(self), item);
  if (PyErr_Occurred()) return nullptr;
  return PyLong_FromLong(counted);
}

template <class K>
PyObject* method_contains(PyObject* self, PyObject* value) {
  int found = contains_value<K>(self, value);
  if (found < 0) return nullptr;
  return PyBool_FromLong(found);
}

template <class K>
PyObject* method_sort(PyObject* self, PyObject* args, PyObject* kwargs) {
  static const char* keywords[] = {"key", "reverse", nullptr};
  PyObject* key = Py_None;
  int reverse = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op:sort", const_cast<char**>(keywords), &key, &reverse))
    return nullptr;
  if (key != Py_None) {
    PyErr_SetString(PyExc_ValueError, "custom sorting key is not supported");
    return nullptr;
  }
  K::Sort(handle_of(self), reverse ? 1 : 0);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_reverse(PyObject* self, PyObject*) {
  K::Reverse(handle_of(self));
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_copy(PyObject* self, PyObject*) {
  return repeat<K>(self, 1);
}

template <class K>
constexpr PyMappingMethods mapping_methods() {
  return {sq_length<K>, subscript<K>, ass_subscript<K>};
}

// The full sequence record of a resizable list kind.
template <class K>
constexpr PySequenceMethods sequence_methods() {
  return {sq_length<K>,      concat<K>,         repeat<K>,         sq_item<K>, nullptr, sq_ass_item<K>, nullptr,
          contains_value<K>, inplace_concat<K>, inplace_repeat<K>};
}

// The sequence record of a list that neither grows nor shrinks in place
// (no in-place concatenation or repetition): the .NET arrays.
template <class K>
constexpr PySequenceMethods fixed_sequence_methods() {
  return {sq_length<K>, concat<K>, repeat<K>, sq_item<K>, nullptr, sq_ass_item<K>, nullptr, contains_value<K>,
          nullptr,      nullptr};
}

}  // namespace list_protocol

// A method-table entry of a list operation of kind K.
#define VARNOX_LIST_METHOD(name, K, flags)                                                                     \
  {                                                                                                            \
#name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(::list_protocol::method_##name<K>)), \
        flags, nullptr                                                                                         \
  }

// The method-table entries of a fixed-size list kind K (a .NET array).
#define VARNOX_FIXED_LIST_METHODS(K)                                                                           \
  VARNOX_LIST_METHOD(index, K, METH_VARARGS), VARNOX_LIST_METHOD(count, K, METH_O),                            \
      VARNOX_LIST_METHOD(sort, K, METH_VARARGS | METH_KEYWORDS), VARNOX_LIST_METHOD(reverse, K, METH_NOARGS), \
      VARNOX_LIST_METHOD(copy, K, METH_NOARGS), VARNOX_LIST_METHOD(contains, K, METH_O)
