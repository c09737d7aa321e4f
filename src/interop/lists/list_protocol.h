// The Python list behaviour of the non-generic .NET list kinds: `_IListWrapper`
// (an IList), `_ColBaseWrapper` (a CollectionBase; the same functions as
// `_IListWrapper`), `_ArrListWrapper` (an ArrayList) and `_ArrayWrapper` (an
// Array); and the read-only collection behaviour of `_IColWrapper` (an
// ICollection) and `_RoColBaseWrapper` (a ReadOnlyCollectionBase).
//
// The type objects (interop_types.h) install these tables: tp_methods,
// tp_getset, tp_as_sequence and tp_as_mapping. Every operation calls the
// delegates of the type's interop table with the wrapper's handle first; the
// module keeps no copy of the items. Items going to .NET are converted as
// .NET object arguments (convert_variant_arg); items coming back are the
// Python objects .NET built. Lists produced (copy, slices, +, *) are new
// Python lists.
#pragma once

#include <Python.h>

#include <cstdint>

// Method tables, in their fixed orders, each ending with the type plumbing
// of its own type and a sentinel.
extern PyMethodDef IListWrapper_methods[];
extern PyMethodDef ColBaseWrapper_methods[];
extern PyMethodDef ArrListWrapper_methods[];
extern PyMethodDef ArrayWrapper_methods[];
extern PyMethodDef IColWrapper_methods[];
extern PyMethodDef RoColBaseWrapper_methods[];

// The read-only `length` property (one table per protocol family).
extern PyGetSetDef IListWrapper_getset[];
extern PyGetSetDef ArrListWrapper_getset[];
extern PyGetSetDef ArrayWrapper_getset[];
extern PyGetSetDef ReadOnlyCollection_getset[];

// Sequence and mapping slots. `_IListWrapper` and `_ColBaseWrapper` share the
// IListWrapper records; `_IColWrapper` and `_RoColBaseWrapper` share the
// ReadOnlyCollection record and have no mapping slots. `_ArrayWrapper` has no
// in-place concatenation or repetition.
extern PySequenceMethods IListWrapper_as_sequence;
extern PyMappingMethods IListWrapper_as_mapping;
extern PySequenceMethods ArrListWrapper_as_sequence;
extern PyMappingMethods ArrListWrapper_as_mapping;
extern PySequenceMethods ArrayWrapper_as_sequence;
extern PyMappingMethods ArrayWrapper_as_mapping;
extern PySequenceMethods ReadOnlyCollection_as_sequence;

// The `_IListWrapper` functions by name, for the generated classes derived
// from `_ColBaseWrapper`, which put them into their own slots and tables.
Py_ssize_t IListWrapper_length(PyObject* self);
PyObject* IListWrapper_get_length(PyObject* self, void* closure);
PyObject* IListWrapper_subscript(PyObject* self, PyObject* key);
int IListWrapper_ass_subscript(PyObject* self, PyObject* key, PyObject* value);
PyObject* IListWrapper_item(PyObject* self, Py_ssize_t index);
int IListWrapper_ass_item(PyObject* self, Py_ssize_t index, PyObject* value);
int IListWrapper_contains(PyObject* self, PyObject* value);
PyObject* IListWrapper_concat(PyObject* self, PyObject* other);
PyObject* IListWrapper_repeat(PyObject* self, Py_ssize_t count);
PyObject* IListWrapper_inplace_concat(PyObject* self, PyObject* other);
PyObject* IListWrapper_inplace_repeat(PyObject* self, Py_ssize_t count);
PyObject* IListWrapper_append(PyObject* self, PyObject* value);     // METH_O
PyObject* IListWrapper_insert(PyObject* self, PyObject* args);      // METH_VARARGS
PyObject* IListWrapper_extend(PyObject* self, PyObject* source);    // METH_O
PyObject* IListWrapper_remove(PyObject* self, PyObject* value);     // METH_O
PyObject* IListWrapper_pop(PyObject* self, PyObject* args);         // METH_VARARGS
PyObject* IListWrapper_clear(PyObject* self, PyObject* unused);     // METH_NOARGS
PyObject* IListWrapper_index(PyObject* self, PyObject* args);       // METH_VARARGS
PyObject* IListWrapper_count(PyObject* self, PyObject* value);      // METH_O
PyObject* IListWrapper_contains_method(PyObject* self, PyObject* value);  // METH_O
PyObject* IListWrapper_sort(PyObject* self, PyObject* args, PyObject* kwargs);  // METH_VARARGS | METH_KEYWORDS
PyObject* IListWrapper_reverse(PyObject* self, PyObject* unused);   // METH_NOARGS
PyObject* IListWrapper_copy(PyObject* self, PyObject* unused);      // METH_NOARGS

// The list-item callbacks that wrap a .NET handle for .NET: a new wrapper
// made through the type's construction slot, holding the handle; None for a
// null handle. When the construction fails the handle is released through
// ExchangeHost FreeInstance and null is returned with the error pending.
extern "C" {
PyObject* IListWrapper_wrap_handle(uint64_t handle);
PyObject* ArrListWrapper_wrap_handle(uint64_t handle);
PyObject* ArrayWrapper_wrap_handle(uint64_t handle);
}
