#include "string_view.h"

int get_unicode_view_checked(PyObject* str, StringView* view) {
  if (!make_unicode_ready(str)) return 0;
  const int width = static_cast<int>(PyUnicode_KIND(str));
  if (width != 1 && width != 2 && width != 4) {
    PyErr_Format(PyExc_TypeError, "unknown unicode encoding '%i'", width);
    return 0;
  }
  const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
  if (length > INT32_MAX) {
    // The view's count is 32 bits wide; a longer str cannot cross.
    PyErr_Format(PyExc_OverflowError, "string of %zd characters is too long for a .Net string", length);
    return 0;
  }
  view->length = static_cast<int32_t>(length);
  view->width = width;
  view->data = PyUnicode_DATA(str);
  return 1;
}

bool make_unicode_ready(PyObject* str) {
  if (str_make_ready(str) < 0) {
    PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
    return false;
  }
  return true;
}

PyObject* encode_utf16_with_bom(PyObject* str) {
  PyObject* encoded = PyUnicode_AsUTF16String(str);
  if (!encoded && !PyErr_Occurred()) {
    PyErr_SetString(PyExc_TypeError, "cannot convert unicode object to byte string");
  }
  return encoded;
}
