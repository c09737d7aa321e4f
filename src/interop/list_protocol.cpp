// The list protocol of `_IListWrapper`, `_ColBaseWrapper`, `_ArrListWrapper`
// and `_ArrayWrapper`. One set of templates serves the three delegate
// tables; a ListKind says which table, which in-range setter and which
// removal rules a type has.
#include "list_protocol.h"

#include "composite_converters.h"
#include "interop_plumbing.h"
#include "interop_types.h"
#include "list_protocol_support.h"
#include "py_ref.h"
#include "result_conversion.h"
#include "scalar_converters.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

using namespace list_support;

// `_IListWrapper` and `_ColBaseWrapper`: SiApiCntList, with the length of
// SiApiCntCollection.
struct IListKind {
  static const SiApiCntListTable& table() { return SiApiCntList_delegates(); }
  static int32_t length(uint64_t h) { return SiApiCntCollection_delegates().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg* item) {
    return table().SqSetItemNoCheck(h, index, item);
  }
  static constexpr bool kRemoves = true;
  static constexpr bool kArrayList = false;
};

struct ArrListKind {
  static const SiApiArrayListTable& table() { return SiApiArrayList_delegates(); }
  static int32_t length(uint64_t h) { return table().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg* item) {
    return table().SqSetItemNoChek(h, index, item);
  }
  static constexpr bool kRemoves = true;
  static constexpr bool kArrayList = true;
};

// A .NET array has a fixed length: nothing is ever removed or added.
struct ArrayKind {
  static const SiApiArrayTable& table() { return SiApiArray_delegates(); }
  static int32_t length(uint64_t h) { return table().SqLength(h); }
  static int32_t set_in_range(uint64_t h, int32_t index, const InteropArg* item) {
    return table().SqSetItemNoChek(h, index, item);
  }
  static constexpr bool kRemoves = false;
  static constexpr bool kArrayList = false;
};

uint64_t handle_of(PyObject* self) { return wrapper_handle(self); }

template <class K>
bool read_length(PyObject* self, Py_ssize_t* length) {
  return length_result(K::length(handle_of(self)), length);
}

// The item of an item getter's status (0 done, 2 out of range).
PyObject* item_of_status(int32_t status, PyObject* item) {
  if (status == 0 && item && !PyErr_Occurred()) return item;
  Py_XDECREF(item);
  if (status == 0) {
    raise_missing_item();
  } else if (status == 2) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
  } else {
    raise_unexpected_status(status);
  }
  return nullptr;
}

// 0 for status 0 (done), -1 with IndexError for 2 or .NET's error otherwise.
int result_of_status(int32_t status) {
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
  PyObject* item = nullptr;
  int32_t status = K::table().SqGetItem(handle_of(self), static_cast<int32_t>(index), &item);
  return item_of_status(status, item);
}

template <class K>
int set_item(PyObject* self, Py_ssize_t index, PyObject* value) {
  if (!check_int32_index(index)) return -1;
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return -1;
  return result_of_status(K::table().SqSetItem(handle_of(self), static_cast<int32_t>(index), &item));
}

int refuse_removal() {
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
    return result_of_status(K::table().RemoveAt(handle_of(self), static_cast<int32_t>(index)));
  }
}

// The item at an index known to be in range, as a new reference; null with
// an error pending.
template <class K>
PyObject* item_in_range(PyObject* self, Py_ssize_t index) {
  PyObject* item = K::table().SqGetItemNoCheck(handle_of(self), static_cast<int32_t>(index));
  if (item && !PyErr_Occurred()) return item;
  Py_XDECREF(item);
  raise_missing_item();
  return nullptr;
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
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return false;
  K::set_in_range(handle_of(self), static_cast<int32_t>(index), &item);
  return !PyErr_Occurred();
}

template <class K>
PyObject* read_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count) {
  if (count < 1) return PyList_New(0);
  PyObject* list = PyList_New(count);
  if (!list) return nullptr;
  for (Py_ssize_t k = 0; k < count; ++k) {
    PyObject* item = item_in_range<K>(self, start + k * step);
    if (!item) {
      Py_DECREF(list);
      return nullptr;
    }
    PyList_SET_ITEM(list, k, item);
  }
  return list;
}

// The items of an exact list or tuple as they are now: a new tuple (the tuple
// itself, which cannot change), or null with the error pending.
PyObject* stable_items(PyObject* source) {
  if (PyTuple_CheckExact(source)) {
    Py_INCREF(source);
    return source;
  }
  return PyList_AsTuple(source);
}

int raise_slice_size(Py_ssize_t size, Py_ssize_t count) {
  PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zd to extended slice of size %zd", size,
               count);
  return -1;
}

// Slice assignment keeps the number of items: the source has exactly
// `count` items, written at start, start + step, ...
template <class K>
int assign_slice(PyObject* self, Py_ssize_t start, Py_ssize_t step, Py_ssize_t count, PyObject* source) {
  if (PyList_CheckExact(source) || PyTuple_CheckExact(source)) {
    // Converting an item can run Python code that changes a list: its items
    // are taken from a copy made before the first one is stored.
    PyRef items(stable_items(source));
    if (!items) return -1;
    Py_ssize_t size = PyTuple_GET_SIZE(items.get());
    if (size != count) return raise_slice_size(size, count);
    for (Py_ssize_t k = 0; k < count; ++k) {
      PyObject* value = fast_item(items.get(), k, size);
      if (!value) return -1;
      bool written = write_in_range<K>(self, start + k * step, value);
      Py_DECREF(value);
      if (!written) return -1;
    }
    return 0;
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
    int32_t taken = K::table().MpSetItems(handle_of(self), &bulk, static_cast<int32_t>(start),
                                          static_cast<int32_t>(count), narrow_step(step));
    if (PyErr_Occurred()) return -1;
    if (taken == 1) return 0;
  }
  for (Py_ssize_t k = 0; k < count; ++k) {
    PyObject* value = PySequence_GetItem(source, k);
    if (!value) return -1;
    bool written = write_in_range<K>(self, start + k * step, value);
    Py_DECREF(value);
    if (!written) return -1;
  }
  return 0;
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
    K::table().MpRemoveItems(handle_of(self), static_cast<int32_t>(start), static_cast<int32_t>(count),
                             narrow_step(step));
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

// 1 / 0, or -1 with an error pending; the value is converted first.
template <class K>
int contains_value(PyObject* self, PyObject* value) {
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return -1;
  int32_t found = K::table().SqContains(handle_of(self), &item);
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

template <class K>
PyObject* repeat(PyObject* self, Py_ssize_t count) {
  Py_ssize_t length = 0;
  if (!read_length<K>(self, &length)) return nullptr;
  if (count < 0) count = 0;
  if (length == 0 || count == 0) return PyList_New(0);
  if (length > PY_SSIZE_T_MAX / count) return PyErr_NoMemory();
  PyObject* items = PyList_New(length);
  if (!items) return nullptr;
  if (!read_all_items<K>(self, length, items, 0)) {
    Py_DECREF(items);
    return nullptr;
  }
  if (count == 1) return items;
  PyObject* list = repeat_items(items, count);
  Py_DECREF(items);
  return list;
}

template <class K>
bool add_value(PyObject* self, PyObject* value) {
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return false;
  K::table().Add(handle_of(self), &item);
  return !PyErr_Occurred();
}

// ArrayList learns how many items are about to come.
template <class K>
bool prepare_additions(PyObject* self, Py_ssize_t count) {
  if constexpr (K::kArrayList) {
    if (count > INT32_MAX) {
      PyErr_Format(PyExc_OverflowError, "the value of 'length' (%zi) is out of the INT32 range", count);
      return false;
    }
    K::table().EnsureCapacity(handle_of(self), static_cast<int32_t>(count));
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
    int32_t taken = K::table().SqInplaceConcat(handle_of(self), &bulk);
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
  K::table().SqInplaceRepeat(handle_of(self), static_cast<int32_t>(count));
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
  InteropArg item{0, 0};
  if (!PyArg_ParseTuple(args, "nO&:insert", &index, convert_variant_arg, &item)) return nullptr;
  if (!check_int32_index(index)) return nullptr;
  K::table().Insert(handle_of(self), static_cast<int32_t>(index), &item);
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
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return nullptr;
  int32_t removed = K::table().Remove(handle_of(self), &item);
  if (PyErr_Occurred()) return nullptr;
  if (removed == 0) {
    PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
    return nullptr;
  }
  Py_RETURN_NONE;
}

// pop(), pop(None): the last item; pop(i): the item at i (a negative i
// counts from the end, on the .NET side).
template <class K>
PyObject* method_pop(PyObject* self, PyObject* args) {
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  if (check_arg_count(given, "pop", 0, 1)) return nullptr;
  Py_ssize_t index = 0;
  int32_t has_index = 0;
  if (given == 1) {
    if (!parse_optional_index_arg(args, &index)) return nullptr;
    has_index = PyTuple_GET_ITEM(args, 0) != Py_None ? 1 : 0;
  }
  if (!check_int32_index(index)) return nullptr;
  PyObject* item = nullptr;
  int32_t status = K::table().Pop(handle_of(self), has_index, static_cast<int32_t>(index), &item);
  if (status == 0 && item && !PyErr_Occurred()) return item;
  Py_XDECREF(item);
  if (status == 0) {
    raise_missing_item();
  } else if (status == 1) {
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
  K::table().Clear(handle_of(self));
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_index(PyObject* self, PyObject* args) {
  InteropArg item{0, 0};
  Py_ssize_t start = 0, stop = 0;
  if (!PyArg_ParseTuple(args, "O&|nn:index", convert_variant_arg, &item, &start, &stop)) return nullptr;
  if (!check_int32_index(start) || !check_int32_index(stop)) return nullptr;
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  int32_t found = K::table().IndexBy(handle_of(self), given > 1 ? 1 : 0, static_cast<int32_t>(start),
                                     given > 2 ? 1 : 0, static_cast<int32_t>(stop), &item);
  if (PyErr_Occurred()) return nullptr;
  if (found < 0) {
    PyErr_SetString(PyExc_ValueError, "value is not in list");
    return nullptr;
  }
  return PyLong_FromLong(found);
}

template <class K>
PyObject* method_count(PyObject* self, PyObject* value) {
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return nullptr;
  int32_t counted = K::table().CountOf(handle_of(self), &item);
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
  K::table().Sort(handle_of(self), reverse ? 1 : 0);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

template <class K>
PyObject* method_reverse(PyObject* self, PyObject*) {
  K::table().Reverse(handle_of(self));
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

#define VARNOX_LIST_METHOD(name, K, flags) \
  { #name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(method_##name<K>)), flags, nullptr }

}  // namespace

// `_IListWrapper` by name.
Py_ssize_t IListWrapper_length(PyObject* self) { return sq_length<IListKind>(self); }
PyObject* IListWrapper_get_length(PyObject* self, void* closure) { return get_length<IListKind>(self, closure); }
PyObject* IListWrapper_subscript(PyObject* self, PyObject* key) { return subscript<IListKind>(self, key); }
int IListWrapper_ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
  return ass_subscript<IListKind>(self, key, value);
}
PyObject* IListWrapper_item(PyObject* self, Py_ssize_t index) { return sq_item<IListKind>(self, index); }
int IListWrapper_ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
  return sq_ass_item<IListKind>(self, index, value);
}
int IListWrapper_contains(PyObject* self, PyObject* value) { return contains_value<IListKind>(self, value); }
PyObject* IListWrapper_concat(PyObject* self, PyObject* other) { return concat<IListKind>(self, other); }
PyObject* IListWrapper_repeat(PyObject* self, Py_ssize_t n) { return repeat<IListKind>(self, n); }
PyObject* IListWrapper_inplace_concat(PyObject* self, PyObject* other) {
  return inplace_concat<IListKind>(self, other);
}
PyObject* IListWrapper_inplace_repeat(PyObject* self, Py_ssize_t n) { return inplace_repeat<IListKind>(self, n); }
PyObject* IListWrapper_append(PyObject* self, PyObject* value) { return method_append<IListKind>(self, value); }
PyObject* IListWrapper_insert(PyObject* self, PyObject* args) { return method_insert<IListKind>(self, args); }
PyObject* IListWrapper_extend(PyObject* self, PyObject* source) { return method_extend<IListKind>(self, source); }
PyObject* IListWrapper_remove(PyObject* self, PyObject* value) { return method_remove<IListKind>(self, value); }
PyObject* IListWrapper_pop(PyObject* self, PyObject* args) { return method_pop<IListKind>(self, args); }
PyObject* IListWrapper_clear(PyObject* self, PyObject* unused) { return method_clear<IListKind>(self, unused); }
PyObject* IListWrapper_index(PyObject* self, PyObject* args) { return method_index<IListKind>(self, args); }
PyObject* IListWrapper_count(PyObject* self, PyObject* value) { return method_count<IListKind>(self, value); }
PyObject* IListWrapper_contains_method(PyObject* self, PyObject* value) {
  return method_contains<IListKind>(self, value);
}
PyObject* IListWrapper_sort(PyObject* self, PyObject* args, PyObject* kwargs) {
  return method_sort<IListKind>(self, args, kwargs);
}
PyObject* IListWrapper_reverse(PyObject* self, PyObject* unused) { return method_reverse<IListKind>(self, unused); }
PyObject* IListWrapper_copy(PyObject* self, PyObject* unused) { return method_copy<IListKind>(self, unused); }

// The method tables. `_IListWrapper` and `_ColBaseWrapper` differ only in
// their type plumbing.
#define VARNOX_ILIST_METHODS                                              \
  VARNOX_LIST_METHOD(append, IListKind, METH_O), VARNOX_LIST_METHOD(insert, IListKind, METH_VARARGS),  \
      VARNOX_LIST_METHOD(extend, IListKind, METH_O), VARNOX_LIST_METHOD(remove, IListKind, METH_O),    \
      VARNOX_LIST_METHOD(pop, IListKind, METH_VARARGS), VARNOX_LIST_METHOD(clear, IListKind, METH_NOARGS), \
      VARNOX_LIST_METHOD(index, IListKind, METH_VARARGS), VARNOX_LIST_METHOD(count, IListKind, METH_O),  \
      {"contains", IListWrapper_contains_method, METH_O, nullptr},                                     \
      VARNOX_LIST_METHOD(sort, IListKind, METH_VARARGS | METH_KEYWORDS),                               \
      VARNOX_LIST_METHOD(reverse, IListKind, METH_NOARGS), VARNOX_LIST_METHOD(copy, IListKind, METH_NOARGS)

PyMethodDef IListWrapper_methods[] = {
    VARNOX_ILIST_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IListWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ColBaseWrapper_methods[] = {
    VARNOX_ILIST_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ColBaseWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ArrListWrapper_methods[] = {
    VARNOX_LIST_METHOD(extend, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(append, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(insert, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(remove, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(pop, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(clear, ArrListKind, METH_NOARGS),
    VARNOX_LIST_METHOD(index, ArrListKind, METH_VARARGS),
    VARNOX_LIST_METHOD(count, ArrListKind, METH_O),
    VARNOX_LIST_METHOD(sort, ArrListKind, METH_VARARGS | METH_KEYWORDS),
    VARNOX_LIST_METHOD(reverse, ArrListKind, METH_NOARGS),
    VARNOX_LIST_METHOD(copy, ArrListKind, METH_NOARGS),
    {"contains", reinterpret_cast<PyCFunction>(method_contains<ArrListKind>), METH_O, nullptr},
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ArrListWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef ArrayWrapper_methods[] = {
    VARNOX_LIST_METHOD(index, ArrayKind, METH_VARARGS),
    VARNOX_LIST_METHOD(count, ArrayKind, METH_O),
    VARNOX_LIST_METHOD(sort, ArrayKind, METH_VARARGS | METH_KEYWORDS),
    VARNOX_LIST_METHOD(reverse, ArrayKind, METH_NOARGS),
    VARNOX_LIST_METHOD(copy, ArrayKind, METH_NOARGS),
    {"contains", reinterpret_cast<PyCFunction>(method_contains<ArrayKind>), METH_O, nullptr},
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(ArrayWrapper),
    {nullptr, nullptr, 0, nullptr},
};

#undef VARNOX_ILIST_METHODS
#undef VARNOX_LIST_METHOD

PyGetSetDef IListWrapper_getset[] = {
    {"length", IListWrapper_get_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef ArrListWrapper_getset[] = {
    {"length", get_length<ArrListKind>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef ArrayWrapper_getset[] = {
    {"length", get_length<ArrayKind>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PySequenceMethods IListWrapper_as_sequence = {
    IListWrapper_length,  IListWrapper_concat,         IListWrapper_repeat,         IListWrapper_item,
    nullptr,              IListWrapper_ass_item,        nullptr,                     IListWrapper_contains,
    IListWrapper_inplace_concat, IListWrapper_inplace_repeat,
};
PyMappingMethods IListWrapper_as_mapping = mapping_methods<IListKind>();

PySequenceMethods ArrListWrapper_as_sequence = {
    sq_length<ArrListKind>,     concat<ArrListKind>,         repeat<ArrListKind>, sq_item<ArrListKind>,
    nullptr,                    sq_ass_item<ArrListKind>,    nullptr,             contains_value<ArrListKind>,
    inplace_concat<ArrListKind>, inplace_repeat<ArrListKind>,
};
PyMappingMethods ArrListWrapper_as_mapping = mapping_methods<ArrListKind>();

PySequenceMethods ArrayWrapper_as_sequence = {
    sq_length<ArrayKind>, concat<ArrayKind>,         repeat<ArrayKind>, sq_item<ArrayKind>,
    nullptr,              sq_ass_item<ArrayKind>,    nullptr,           contains_value<ArrayKind>,
    nullptr,              nullptr,
};
PyMappingMethods ArrayWrapper_as_mapping = mapping_methods<ArrayKind>();

PyObject* IListWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &IListWrapper_Type); }
PyObject* ArrListWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &ArrListWrapper_Type); }
PyObject* ArrayWrapper_wrap_handle(uint64_t handle) { return wrap_object_handle(handle, &ArrayWrapper_Type); }
