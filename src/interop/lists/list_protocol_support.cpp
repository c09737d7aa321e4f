#include "list_protocol_support.h"

#include "wrapper_object.h"

namespace list_support {

bool length_result(int32_t reported, Py_ssize_t* length) {
  if (PyErr_Occurred()) return false;
  if (reported < 0) {
    PyErr_SetString(PyExc_ValueError, "__len__() should return >= 0");
    return false;
  }
  *length = reported;
  return true;
}

bool check_int32_index(Py_ssize_t index) {
  if (index >= INT32_MIN && index <= INT32_MAX) return true;
  PyErr_Format(PyExc_OverflowError, "the index (%zi) is out of the INT32 range", index);
  return false;
}

int32_t narrow_step(Py_ssize_t step) {
  if (step > INT32_MAX) return 1;
  if (step < -INT32_MAX) return -1;
  return static_cast<int32_t>(step);
}

void raise_unexpected_status(int32_t status) {
  if (!PyErr_Occurred())
    PyErr_Format(PyExc_SystemError, "the .NET side returned the status %d without raising an error", status);
}

void raise_missing_item() {
  if (!PyErr_Occurred())
    PyErr_SetString(PyExc_SystemError, "the .NET side returned no item without raising an error");
}

void raise_bad_key(PyObject* key) {
  PyErr_Format(PyExc_TypeError, "list indices must be integers or slices, not %.200s", Py_TYPE(key)->tp_name);
}

void raise_not_iterable_or_sequence() {
  PyErr_SetString(PyExc_ValueError, "argument must be iterable or sequence");
}

bool bulk_source_ref(PyObject* value, InteropArg* ref) {
  int32_t kind = 0;
  if (!get_builtin_wrapper_kind(value, &kind) && !get_wrapper_kind(value, &kind)) return false;
  ref->kind = kind;
  ref->payload = wrapper_handle(value);
  return true;
}

bool is_sized_sequence(PyObject* value) {
  PySequenceMethods* sequence = Py_TYPE(value)->tp_as_sequence;
  return PySequence_Check(value) && sequence && sequence->sq_length;
}

bool sequence_size(PyObject* value, Py_ssize_t* size) {
  Py_ssize_t reported = PySequence_Size(value);
  if (reported < 0) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "__len__() should return >= 0");
    return false;
  }
  *size = reported;
  return true;
}

PyObject* fast_item(PyObject* source, Py_ssize_t k, Py_ssize_t size) {
  if (PySequence_Fast_GET_SIZE(source) < size) {
    PyErr_SetString(PyExc_RuntimeError, "list changed size during iteration");
    return nullptr;
  }
  PyObject* item = PySequence_Fast_GET_ITEM(source, k);
  Py_INCREF(item);
  return item;
}

PyObject* new_concat_list(Py_ssize_t length, Py_ssize_t size) {
  if (size > PY_SSIZE_T_MAX - length) return PyErr_NoMemory();
  return PyList_New(length + size);
}

bool copy_fast_items(PyObject* source, Py_ssize_t size, PyObject* list, Py_ssize_t offset) {
  for (Py_ssize_t k = 0; k < size; ++k) {
    PyObject* item = fast_item(source, k, size);
    if (!item) return false;
    PyList_SET_ITEM(list, offset + k, item);
  }
  return true;
}

bool copy_indexed_items(PyObject* source, Py_ssize_t size, PyObject* list, Py_ssize_t offset) {
  for (Py_ssize_t k = 0; k < size; ++k) {
    PyObject* item = PySequence_GetItem(source, k);
    if (!item) return false;
    PyList_SET_ITEM(list, offset + k, item);
  }
  return true;
}

PyObject* iterator_of(PyObject* operand) {
  PyObject* iterator = PyObject_GetIter(operand);
  if (!iterator && !PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "argument must be iterable");
  return iterator;
}

bool append_iterated_items(PyObject* operand, PyObject* list) {
  PyObject* iterator = iterator_of(operand);
  if (!iterator) return false;
  bool ok = true;
  while (PyObject* item = PyIter_Next(iterator)) {
    ok = PyList_Append(list, item) == 0;
    Py_DECREF(item);
    if (!ok) break;
  }
  Py_DECREF(iterator);
  return ok && !PyErr_Occurred();
}

PyObject* repeat_items(PyObject* items, Py_ssize_t count) {
  Py_ssize_t length = PyList_GET_SIZE(items);
  PyObject* list = PyList_New(length * count);
  if (!list) return nullptr;
  for (Py_ssize_t round = 0; round < count; ++round) {
    for (Py_ssize_t k = 0; k < length; ++k) {
      PyObject* item = PyList_GET_ITEM(items, k);
      Py_INCREF(item);
      PyList_SET_ITEM(list, round * length + k, item);
    }
  }
  return list;
}

}  // namespace list_support
