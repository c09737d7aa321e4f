// A str argument as it crosses to .NET without a copy: the character count
// (-1 for None), the bytes per character of the str's own storage and a
// pointer into that storage.
#pragma once

#include <Python.h>

#include <cstdint>

#include "python_compat.h"

struct StringView {
  int32_t length = -1;
  int32_t width = 0;
  const void* data = nullptr;
};

// Views the str's own storage; 1, or 0 with an error pending. A ready
// str of at most INT32_MAX characters is viewed inline; any other takes the
// full road with its checks and messages.
int get_unicode_view_checked(PyObject* str, StringView* view);
[[gnu::always_inline]] inline int get_unicode_view(PyObject* str, StringView* view) {
  if (!str_is_ready(str)) return get_unicode_view_checked(str, view);
  const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
  if (length > INT32_MAX) return get_unicode_view_checked(str, view);
  view->length = static_cast<int32_t>(length);
  view->width = static_cast<int32_t>(PyUnicode_KIND(str));
  view->data = PyUnicode_DATA(str);
  return 1;
}

// The str in its canonical form (builds before 3.12, where strings may not be
// ready yet): true, or false with TypeError "unicode object is not ready".
bool make_unicode_ready(PyObject* str);

// The str as UTF-16 in the machine's byte order after a 2-byte byte-order
// mark (the interpreter's strict encoder): a new bytes object, or null with
// the encoder's error (TypeError "cannot convert unicode object to byte
// string" when it failed without one).
PyObject* encode_utf16_with_bom(PyObject* str);
