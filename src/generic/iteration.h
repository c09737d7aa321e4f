// Iteration of the generic element types: the tp_iter slot that arrays and
// concrete collections share per element type (GetEnumerator of the
// element's SiApiEnumerable_<hash> class, wrapped as its `_IterWrapper_`
// type), and the next slot of the iterator types (MoveNext of the element's
// SiApiEnumerator_<hash> class).
#pragma once

#include <Python.h>

#include "class_shape.h"
#include "element_forms.h"
#include "type_tables.h"

#include <string>

namespace generic {

// A static iterator type object: no base, the shared wrapper slots without a
// text conversion of their own, iter() giving the object itself.
PyTypeObject iterator_type(const char* name, newfunc tp_new, iternextfunc next, PyMethodDef* methods);

struct EnumerableShape {
  TypeDelegateTable& (*delegates)();  // the one member GetEnumerator
  PyTypeObject* iterator;             // `_IterWrapper_<hash>`
};

// The iterator over the wrapped object: a new `_IterWrapper_<hash>`, or null
// with the error .NET set, the iterator type's status error (the enumerator
// released) or TypeError when .NET gave no enumerator.
PyObject* enumerable_iter(const EnumerableShape& shape, PyObject* self);

struct IteratorShape {
  const shapes::ClassShape& plumbing;  // the enumerator table: MoveNext, then the interface plumbing
  ElementBuilder element;
};

// The next element: MoveNext 0 builds it, 1 is the end (StopIteration), any
// other status .NET's error.
PyObject* iterator_next(const IteratorShape& shape, PyObject* self);

template <const IteratorShape& S>
PyObject* iterator_next_slot(PyObject* self) {
  return iterator_next(S, self);
}

}  // namespace generic
