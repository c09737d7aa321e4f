// The array a collection's copy_to writes into. .NET fills a .NET array; a
// Python list or sequence reaches .NET only through the element readers,
// which read and cannot write, so copying into one would report success with
// nothing copied. Such a destination is refused before .NET is called.
#pragma once

#include <Python.h>

namespace shapes {

// True, with TypeError set, when `value` is a Python list or other sequence
// (not None and not a wrapper); false when the array converter decides.
bool refuse_copy_target(PyObject* value);

// An "O&" converter: the refusal above, then the array converter `Convert`.
template <int (*Convert)(PyObject*, void*)>
int convert_copy_target(PyObject* value, void* out) {
  return refuse_copy_target(value) ? 0 : Convert(value, out);
}

}  // namespace shapes
