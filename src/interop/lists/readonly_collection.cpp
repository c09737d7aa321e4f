// The read-only collection protocol of `_IColWrapper` and `_RoColBaseWrapper`:
// a count, the containment test, counting a value, and new lists made by
// iterating the collection, which has no indexer.
#include "composite_converters.h"
#include "interop_plumbing.h"
#include "list_protocol.h"
#include "list_protocol_support.h"
#include "py_ref.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

using namespace list_support;

const SiApiCntCollectionTable& table() { return SiApiCntCollection_delegates(); }

bool read_length(PyObject* self, Py_ssize_t* length) {
  return length_result(table().SqLength(wrapper_handle(self)), length);
}

void raise_count_mismatch() { raise_not_iterable_or_sequence(); }

// An iterator over the collection; null with its error, or ValueError when
// none came and no error says why.
PyObject* collection_iterator(PyObject* self) {
  PyObject* iterator = PyObject_GetIter(self);
  if (!iterator && !PyErr_Occurred())
    PyErr_SetString(PyExc_ValueError, "the collection was modified during the operation");
  return iterator;
}

// Fills slots 0 .. length - 1 of `items` (a new list of at least `length`
// empty slots) from an iterator over the collection, which must produce
// exactly `length` items; an item beyond them stops at once.
bool fill_with_items(PyObject* iterator, Py_ssize_t length, PyObject* items) {
  Py_ssize_t produced = 0;
  while (PyObject* item = PyIter_Next(iterator)) {
    if (produced == length) {
      Py_DECREF(item);
      raise_count_mismatch();
      return false;
    }
    PyList_SET_ITEM(items, produced++, item);
  }
  if (PyErr_Occurred()) return false;
  if (produced < length) {
    raise_count_mismatch();
    return false;
  }
  return true;
}

// A new list of the collection's items, by iterating it.
PyObject* collection_items(PyObject* self, Py_ssize_t length) {
  PyRef iterator(collection_iterator(self));
  if (!iterator) return nullptr;
  PyRef items(PyList_New(length));
  if (!items || !fill_with_items(iterator.get(), length, items.get())) return nullptr;
  return items.release();
}

Py_ssize_t ro_length(PyObject* self) {
  Py_ssize_t length = 0;
  return read_length(self, &length) ? length : -1;
}

PyObject* ro_get_length(PyObject* self, void*) {
  Py_ssize_t length = 0;
  if (!read_length(self, &length)) return nullptr;
  return PyLong_FromSsize_t(length);
}

int ro_contains(PyObject* self, PyObject* value) {
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return -1;
  int32_t found = table().SqContains(wrapper_handle(self), &item);
  if (PyErr_Occurred()) return -1;
  return found != 0 ? 1 : 0;
}

PyObject* ro_repeat(PyObject* self, Py_ssize_t count) {
  Py_ssize_t length = 0;
  if (!read_length(self, &length)) return nullptr;
  if (count <= 0) return PyList_New(0);
  if (length > 0 && length > PY_SSIZE_T_MAX / count) return PyErr_NoMemory();
  PyRef items(collection_items(self, length));
  if (!items || count == 1) return items.release();
  return repeat_items(items.get(), count);
}

// The collection's items followed by `size` items of a sequence read by
// index. The result is sized before the collection is iterated, so that a
// size beyond what a list can hold fails at once, and the sequence is read
// only as far as that size: a size it does not really hold fails on the
// first missing item rather than running on.
PyObject* concat_sized(PyObject* self, Py_ssize_t length, PyObject* other, Py_ssize_t size) {
  PyRef list(new_concat_list(length, size));
  if (!list) return nullptr;
  PyRef iterator(collection_iterator(self));
  if (!iterator || !fill_with_items(iterator.get(), length, list.get()) ||
      !copy_indexed_items(other, size, list.get(), length))
    return nullptr;
  return list.release();
}

PyObject* ro_concat(PyObject* self, PyObject* other) {
  bool exact = PyList_CheckExact(other) || PyTuple_CheckExact(other);
  bool sized = !exact && is_sized_sequence(other);
  if (!exact && !sized && !is_iterable_or_sequence(other)) {
    raise_not_iterable_or_sequence();
    return nullptr;
  }
  Py_ssize_t size = 0;
  if (sized && !sequence_size(other, &size)) return nullptr;
  Py_ssize_t length = 0;
  if (!read_length(self, &length)) return nullptr;
  if (sized) return concat_sized(self, length, other, size);
  PyRef list(collection_items(self, length));
  if (!list) return nullptr;
  // An exact list or tuple is taken whole as it stands now; an iterable as
  // far as it goes.
  bool ok = exact ? PyList_SetSlice(list.get(), length, length, other) == 0
                  : append_iterated_items(other, list.get());
  return ok ? list.release() : nullptr;
}

PyObject* ro_count(PyObject* self, PyObject* value) {
  InteropArg item{0, 0};
  if (!convert_variant_arg(value, &item)) return nullptr;
  int32_t counted = table().CountOf(wrapper_handle(self), &item);
  if (PyErr_Occurred()) return nullptr;
  return PyLong_FromLong(counted);
}

PyObject* ro_copy(PyObject* self, PyObject*) { return ro_repeat(self, 1); }

PyObject* ro_contains_method(PyObject* self, PyObject* value) {
  int found = ro_contains(self, value);
  if (found < 0) return nullptr;
  return PyBool_FromLong(found);
}

}  // namespace

#define VARNOX_READONLY_METHODS                          \
  {"count", ro_count, METH_O, nullptr}, {"copy", ro_copy, METH_NOARGS, nullptr}, \
      {"contains", ro_contains_method, METH_O, nullptr}

PyMethodDef IColWrapper_methods[] = {
    VARNOX_READONLY_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(IColWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef RoColBaseWrapper_methods[] = {
    VARNOX_READONLY_METHODS,
    VARNOX_GET_TYPE_METHOD,
    VARNOX_INTEROP_PLUMBING_METHODS(RoColBaseWrapper),
    {nullptr, nullptr, 0, nullptr},
};

#undef VARNOX_READONLY_METHODS

PyGetSetDef ReadOnlyCollection_getset[] = {
    {"length", ro_get_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PySequenceMethods ReadOnlyCollection_as_sequence = {
    ro_length, ro_concat, ro_repeat, nullptr, nullptr, nullptr, nullptr, ro_contains, nullptr, nullptr,
};
