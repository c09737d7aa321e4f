// The disposable, iterator and iterable interop base types and the one shared
// iteration slot of every non-generic enumerable wrapper type.
#pragma once

#include <Python.h>

// tp_iter of `_IterableWrapper`, of the collection, list and array interop
// types and of the generated enumerable classes: GetEnumerator of
// SiApiEnumerable, then an iterator of the registered type of the
// enumerator's runtime type when that type lists `_IterWrapper` among its
// implicit interfaces, else an `_IterWrapper`. None for a null enumerator.
PyObject* enumerable_wrapper_iter(PyObject* self);

// tp_iternext of `_IterWrapper`: MoveNext of SiApiEnumerator.
PyObject* iter_wrapper_next(PyObject* self);

// Method tables of the three types, in their fixed orders.
extern PyMethodDef IDisposableWrapper_methods[];
extern PyMethodDef IterWrapper_methods[];
extern PyMethodDef IterableWrapper_methods[];
