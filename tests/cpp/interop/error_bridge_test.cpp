// The error and string callbacks that .NET calls.
#include <Python.h>
#include <gtest/gtest.h>

#include "error_bridge.h"

namespace {

std::string utf8(PyObject* str) { return str ? PyUnicode_AsUTF8(str) : "<null>"; }

// The pending error's message, cleared.
std::string take_error() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  PyObject* text = value ? PyObject_Str(value) : nullptr;
  std::string out = std::string(type ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "") + ": " + utf8(text);
  Py_XDECREF(text);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return out;
}

TEST(RaiseProxyError, FormatsTypeAndMessageWithUnknownForMissingParts) {
  raise_proxy_error(PyUnicode_FromString("System.IO.IOException"), PyUnicode_FromString("disk full"));
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(System.IO.IOException): disk full");
  raise_proxy_error(nullptr, PyUnicode_FromString("m"));
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(<unknown>): m");
  raise_proxy_error(nullptr, nullptr);
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(<unknown>): <unknown>");
  // A part that is not a str cannot be formatted: it counts as missing.
  raise_proxy_error(PyLong_FromLong(5), PyUnicode_FromString("m"));
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(<unknown>): m");
}

class CatchAndFormat : public ::testing::Test {
 protected:
  // Runs Python code that raises (in a namespace of its own), hands the error
  // to the callback, then runs `after` in the same namespace.
  std::string caught(const char* code, int32_t* status, const char* after = "") {
    PyRun_SimpleString("import sys\nsys.unraisablehook = lambda u: None\n");
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(code, Py_file_input, globals, globals);
    EXPECT_EQ(result, nullptr);
    Py_XDECREF(result);
    const std::string out = take(status);
    result = PyRun_String(after, Py_file_input, globals, globals);
    EXPECT_NE(result, nullptr);
    Py_XDECREF(result);
    Py_DECREF(globals);
    return out;
  }

  // The pending error through the callback; no error is pending afterwards.
  static std::string take(int32_t* status) {
    PyObject* text = nullptr;
    StringView view;
    *status = catch_and_format_error(&text, &view);
    EXPECT_FALSE(PyErr_Occurred());
    std::string out = utf8(text);
    if (text) {
      EXPECT_EQ(view.length, PyUnicode_GetLength(text));
    }
    Py_XDECREF(text);
    return out;
  }
};

TEST_F(CatchAndFormat, NoPendingErrorLeavesTheOutParametersAlone) {
  PyObject* text = reinterpret_cast<PyObject*>(0x1);
  StringView view;
  view.length = 7;
  EXPECT_EQ(catch_and_format_error(&text, &view), -1);
  EXPECT_EQ(text, reinterpret_cast<PyObject*>(0x1));
  EXPECT_EQ(view.length, 7);
}

TEST_F(CatchAndFormat, UsesTheTracebackModule) {
  int32_t status = 0;
  const std::string text = caught("def f():\n    raise ValueError('bad')\nf()\n", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.rfind("Traceback (most recent call last):\n", 0), 0u) << text;
  EXPECT_NE(text.find("ValueError: bad\n"), std::string::npos);
  // Without a traceback: the exception line alone.
  PyErr_SetString(PyExc_ValueError, "bad");
  EXPECT_EQ(take(&status), "ValueError: bad\n");
  EXPECT_EQ(status, 0);
}

TEST_F(CatchAndFormat, FallsBackWhenTracebackCannotBeImported) {
  int32_t status = 0;
  PyRun_SimpleString("import traceback\n");  // the test must not depend on whether it was imported before
  const std::string text = caught("import sys\nsaved = sys.modules['traceback']\nsys.modules['traceback'] = None\n"
                                  "raise ValueError('bad')\n",
                                  &status, "sys.modules['traceback'] = saved\n");
  // The error escaped with its traceback; the fallback then reads the
  // traceback object's own text after a newline.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text.rfind("ValueError: bad\n<traceback object at ", 0), 0u) << text;
}

TEST_F(CatchAndFormat, FormatterFailuresAreReportedAsUnraisable) {
  // A formatter that raises: the fallback text is handed over, and the
  // formatter's own error is reported as unraisable.
  ASSERT_EQ(PyRun_SimpleString("import sys, traceback\n"
                               "saved_formatter = traceback.format_exception_only\n"
                               "def broken(*args): raise KeyError('formatter')\n"
                               "traceback.format_exception_only = broken\n"
                               "seen = []\n"
                               "sys.unraisablehook = lambda u: seen.append((u.object, u.exc_type))\n"),
            0);
  PyErr_SetString(PyExc_ValueError, "bad");
  int32_t status = -1;
  const std::string text = take(&status);
  EXPECT_EQ(PyRun_SimpleString("traceback.format_exception_only = saved_formatter\n"
                               "sys.unraisablehook = lambda u: None\n"
                               "assert seen == [('FormatCallbackException', KeyError)], seen\n"),
            0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "ValueError: bad");
}

TEST_F(CatchAndFormat, ANonCallableFormatterFallsBackWithoutAReport) {
  // Nothing raised: there is no error of the formatter to report.
  ASSERT_EQ(PyRun_SimpleString("import sys, traceback\n"
                               "saved_formatter = traceback.format_exception_only\n"
                               "traceback.format_exception_only = 5\n"
                               "seen = []\n"
                               "sys.unraisablehook = lambda u: seen.append((u.object, u.exc_type))\n"),
            0);
  PyErr_SetString(PyExc_ValueError, "bad");
  int32_t status = -1;
  const std::string text = take(&status);
  EXPECT_EQ(PyRun_SimpleString("traceback.format_exception_only = saved_formatter\n"
                               "sys.unraisablehook = lambda u: None\n"
                               "assert seen == [], seen\n"),
            0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, "ValueError: bad");
}

TEST(FormatFallback, MessageAndNameForms) {
  PyObject* type = PyExc_ValueError;
  PyObject* empty = PyObject_CallFunction(type, "s", "");
  PyObject* bad = PyObject_CallFunction(type, "s", "bad");
  PyObject* text = format_exception_fallback(type, bad, nullptr);
  EXPECT_EQ(utf8(text), "ValueError: bad");
  Py_XDECREF(text);
  text = format_exception_fallback(type, empty, nullptr);
  EXPECT_EQ(utf8(text), "ValueError: ");
  Py_XDECREF(text);
  text = format_exception_fallback(type, nullptr, nullptr);
  EXPECT_EQ(utf8(text), "ValueError:");
  Py_XDECREF(text);
  Py_DECREF(empty);
  Py_DECREF(bad);
}

TEST(Builders, StrBytearrayAndNativeStrings) {
  const char16_t units[] = {0xFEFF, u'a', u'\u00e9'};
  PyObject* str = build_py_str(units, 3);
  ASSERT_TRUE(str);
  EXPECT_EQ(PyUnicode_GetLength(str), 3);  // the mark stays a character
  EXPECT_EQ(PyUnicode_ReadChar(str, 0), 0xFEFFu);
  Py_DECREF(str);
  str = build_py_str(nullptr, 0);
  EXPECT_EQ(utf8(str), "");
  Py_XDECREF(str);

  const char16_t lone[] = {0xD800};
  EXPECT_EQ(build_py_str(lone, 1), nullptr);
  EXPECT_TRUE(PyErr_Occurred());
  PyErr_Clear();
  PyRun_SimpleString("import sys\nsys.unraisablehook = lambda u: None\n");
  EXPECT_EQ(build_py_str_unraisable(lone, 1), nullptr);
  EXPECT_FALSE(PyErr_Occurred());

  PyObject* bytes = build_py_bytearray(reinterpret_cast<const uint8_t*>("xyz"), 3);
  ASSERT_TRUE(bytes && PyByteArray_Check(bytes));
  EXPECT_EQ(PyByteArray_Size(bytes), 3);
  Py_DECREF(bytes);
  bytes = build_py_bytearray(nullptr, 0);
  EXPECT_EQ(PyByteArray_Size(bytes), 0);
  Py_XDECREF(bytes);

  // A null source with a count is refused, never read.
  EXPECT_EQ(build_py_str(nullptr, 2), nullptr);
  EXPECT_EQ(take_error().rfind("SystemError: ", 0), 0u);
  EXPECT_EQ(build_py_bytearray(nullptr, 3), nullptr);
  EXPECT_EQ(take_error().rfind("SystemError: ", 0), 0u);
  EXPECT_EQ(build_u16_string(nullptr, 3), nullptr);

  void* native = build_u16_string(units + 1, 2);
  ASSERT_TRUE(native);
  EXPECT_EQ(*static_cast<NativeU16String*>(native), u"a\u00e9");
  free_u16_string(native);
}

}  // namespace
