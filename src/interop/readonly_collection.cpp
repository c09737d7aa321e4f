// The read-only collection protocol of `_IColWrapper` and `_RoColBaseWrapper`:
// a count, the containment test, counting a value, and new lists made by
// iterating the collection, which has no indexer.
#include "composite_converters.h"
#include "interop_plumbing.h"
#include "list_protocol.h"
#include "list_protocol_support.h"
#include "siapi_tables.h"
#include "wrapper_object.h"

namespace {

using namespace list_support;

const SiApiCntCollectionTable& table() { return SiApiCntCollection_delegates(); }

bool read_length(PyObject* self, Py_ssize_t* length) {
  return length_result(table().SqLength(wrapper_handle(self)), length);
}

void raise_count_mismatch() { raise_not_iterable_or_sequence(); }

// A new list of the collection's items, by iterating it. The enumeration
// must produce exactly `length` items; an item beyond it stops at once.
PyObject* collection_items(PyObject* self, Py_ssize_t length) {
  PyObject* iterator = PyObject_GetIter(self);
  if (!iterator) {
    if (!PyErr_Occurred())
      PyErr_SetString(PyExc_ValueError, "the collection was modified during the operation");
    return nullptr;
  }
  PyObject* items = PyList_New(length);
  if (!items) {
    Py_DECREF(iterator);
    return nullptr;
  }
  Py_ssize_t produced = 0;
  bool ok = true;
  while (PyObject* item = PyIter_Next(iterator)) {
    if (produced == length) {
      Py_DECREF(item);
      raise_count_mismatch();
      ok = false;
      break;
    }
    PyList_SET_ITEM(items, produced++, item);
  }
  Py_DECREF(iterator);
  if (ok && !PyErr_Occurred() && produced < length) raise_count_mismatch();
  if (PyErr_Occurred()) {
    Py_DECREF(items);
    return nullptr;
  }
  return items;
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
  PyObject* items = collection_items(self, length);
  if (!items || count == 1) return items;
  PyObject* list = repeat_items(items, count);
  Py_DECREF(items);
  return list;
}

// Appends `size` items of the operand, read by index.
bool append_indexed_items(PyObject* operand, Py_ssize_t size, PyObject* list) {
  for (Py_ssize_t k = 0; k < size; ++k) {
    PyObject* item = PySequence_GetItem(operand, k);
    if (!item) return false;
    int appended = PyList_Append(list, item);
    Py_DECREF(item);
    if (appended < 0) return false;
  }
  return true;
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
  PyObject* list = collection_items(self, length);
  if (!list) return nullptr;
  bool ok;
  if (exact) {
    ok = PyList_SetSlice(list, length, length, other) == 0;
  } else if (sized) {
    ok = append_indexed_items(other, size, list);
  } else {
    ok = append_iterated_items(other, list);
  }
  if (!ok) {
    Py_DECREF(list);
    return nullptr;
  }
  return list;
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
