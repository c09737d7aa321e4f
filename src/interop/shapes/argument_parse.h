// The argument parse of one overload. Every overload takes a fixed number of
// required arguments, each converted by an "O&" converter. The common call
// (exactly that many positional arguments, no keywords) runs the converters
// in order straight from the tuple, as the interpreter's parser would, without
// its format interpretation; any other call (keywords, too many or too few)
// goes through PyArg_ParseTupleAndKeywords itself, so its messages, and the
// order in which it reports problems, are exactly the interpreter's.
#pragma once

#include <Python.h>

namespace shapes {

inline int convert_positional(PyObject*, Py_ssize_t) { return 1; }

template <typename Converter, typename Target, typename... Rest>
[[gnu::always_inline]] inline int convert_positional(PyObject* args, Py_ssize_t index, Converter convert, Target target, Rest... rest) {
  if (!convert(PyTuple_GET_ITEM(args, index), target)) return 0;
  return convert_positional(args, index + 1, rest...);
}

// `targets` are the converter/address pairs of the format, in order. Inline
// in each overload, so that its converters are called directly.
template <typename... Targets>
[[gnu::always_inline]] inline int parse_arguments(PyObject* args, PyObject* kwargs, const char* format, const char* const* keywords,
                    Targets... targets) {
  static_assert(sizeof...(Targets) % 2 == 0, "one converter and one address per argument");
  constexpr Py_ssize_t count = static_cast<Py_ssize_t>(sizeof...(Targets) / 2);
  if (!kwargs && PyTuple_GET_SIZE(args) == count) return convert_positional(args, 0, targets...);
  return PyArg_ParseTupleAndKeywords(args, kwargs, format, const_cast<char**>(keywords), targets...);
}

}  // namespace shapes
