#include "string_view.h"

int get_unicode_view(PyObject* str, StringView* view) {
#if PY_VERSION_HEX < 0x030C0000
  if (PyUnicode_READY(str) < 0) {
    PyErr_SetString(PyExc_TypeError, "unicode object is not ready");
    return 0;
  }
#endif
  const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
  if (length > INT32_MAX) {
    // The view's count is 32 bits wide; a longer str cannot cross.
    PyErr_Format(PyExc_OverflowError, "string of %zd characters is too long for a .Net string", length);
    return 0;
  }
  view->length = static_cast<int32_t>(length);
  view->width = static_cast<int32_t>(PyUnicode_KIND(str));
  view->data = PyUnicode_DATA(str);
  return 1;
}
