// The error and string callbacks that .NET calls.
#include <Python.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "error_bridge.h"
#include "value_callbacks.h"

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
  // formatter's own error is reported as unraisable: to sys.unraisablehook,
  // or before 3.8, which has none, as the interpreter's text on sys.stderr.
  ASSERT_EQ(PyRun_SimpleString("import sys, traceback\n"
                               "saved_formatter = traceback.format_exception_only\n"
                               "def broken(*args): raise KeyError('formatter')\n"
                               "traceback.format_exception_only = broken\n"
#if PY_VERSION_HEX >= 0x03080000
                               "seen = []\n"
                               "sys.unraisablehook = lambda u: seen.append((u.object, u.exc_type))\n"
#else
                               "import io\n"
                               "saved_stderr, sys.stderr = sys.stderr, io.StringIO()\n"
#endif
                               ),
            0);
  PyErr_SetString(PyExc_ValueError, "bad");
  int32_t status = -1;
  const std::string text = take(&status);
#if PY_VERSION_HEX >= 0x03080000
  EXPECT_EQ(PyRun_SimpleString("traceback.format_exception_only = saved_formatter\n"
                               "sys.unraisablehook = lambda u: None\n"
                               "assert seen == [('FormatCallbackException', KeyError)], seen\n"),
            0);
#else
  // the object, the formatter's traceback and its error
  EXPECT_EQ(PyRun_SimpleString("traceback.format_exception_only = saved_formatter\n"
                               "seen, sys.stderr = sys.stderr.getvalue(), saved_stderr\n"
                               "assert seen.startswith(\"Exception ignored in: 'FormatCallbackException'\\n\"\n"
                               "                       'Traceback (most recent call last):\\n'), seen\n"
                               "assert seen.endswith(\"KeyError: 'formatter'\\n\"), seen\n"),
            0);
#endif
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

TEST(Builders, UnpairedSurrogatesStayCodePoints) {
  // (UTF-16 code units, the code points of the str): a proper pair is one
  // character, every unpaired half a character of its own.
  const struct {
    std::vector<char16_t> units;
    std::vector<Py_UCS4> code_points;
  } cases[] = {
      {{0xD800}, {0xD800}},
      {{0xDFFF}, {0xDFFF}},
      {{u'a', 0xDC00, u'b'}, {u'a', 0xDC00, u'b'}},
      {{0xDC00, 0xD800}, {0xDC00, 0xD800}},  // the wrong order pairs nothing
      {{0xD83D, 0xDE00, 0xD83D}, {0x1F600, 0xD83D}},
      {{0xD800, 0xD800, 0xDC00}, {0xD800, 0x10000}},
  };
  PyRun_SimpleString("import sys\nreported = []\nsys.unraisablehook = reported.append\n");
  for (const auto& c : cases) {
    const int32_t count = static_cast<int32_t>(c.units.size());
    for (PyObject* (*builder)(const char16_t*, int32_t) : {build_py_str, build_py_str_unraisable}) {
      PyObject* str = builder(c.units.data(), count);
      ASSERT_TRUE(str) << take_error();
      ASSERT_EQ(PyUnicode_GetLength(str), static_cast<Py_ssize_t>(c.code_points.size()));
      for (std::size_t i = 0; i < c.code_points.size(); ++i) {
        EXPECT_EQ(PyUnicode_ReadChar(str, static_cast<Py_ssize_t>(i)), c.code_points[i]) << i;
      }
      Py_DECREF(str);
    }
  }
  EXPECT_FALSE(PyErr_Occurred());
  EXPECT_EQ(PyRun_SimpleString("assert reported == [], reported\nsys.unraisablehook = lambda u: None\n"), 0);
}

// The Python error that .NET takes through the catch-and-format callback and
// throws back as a PythonCallbackException, met again in the exception
// callback.
class KeptCallbackError : public ::testing::Test {
 protected:
  static constexpr const char* kCallbackException = "Varnox.Bindrel.Interop.PythonCallbackException";

  void SetUp() override {
    globals_ = PyDict_New();
    PyDict_SetItemString(globals_, "__builtins__", PyEval_GetBuiltins());
    PyRun_SimpleString("import sys\nsys.unraisablehook = lambda u: None\n");
  }
  void TearDown() override {
    // No test leaves an error kept for the next one.
    raise_proxy_error(nullptr, nullptr);
    PyErr_Clear();
    Py_DECREF(globals_);
  }

  // Runs Python code that raises `expression` from inside a function (the
  // exception is kept in the namespace as `error`), hands the error to the
  // callback as .NET does, and returns the message .NET would build from the
  // text it read: a str of its own, equal to the text.
  PyObject* taken(const char* expression) {
    const std::string code = std::string("error = ") + expression +
                             "\ndef callback():\n    raise error\ncallback()\n";
    PyObject* result = PyRun_String(code.c_str(), Py_file_input, globals_, globals_);
    EXPECT_EQ(result, nullptr);
    Py_XDECREF(result);
    PyObject* text = nullptr;
    StringView view{};
    EXPECT_EQ(catch_and_format_error(&text, &view), 0);
    EXPECT_FALSE(PyErr_Occurred());
    PyObject* message = PyUnicode_FromKindAndData(view.width, view.data, view.length);
    Py_XDECREF(text);  // .NET drops the text once it has read it
    return message;
  }

  PyObject* error() const { return PyDict_GetItemString(globals_, "error"); }  // borrowed

  // Takes the pending error: (its value, new reference; null when none).
  static PyObject* pending() {
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value && traceback) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
  }

  PyObject* globals_ = nullptr;
};

TEST_F(KeptCallbackError, FatalErrorsArriveAsThemselvesOthersAsTheCauseOfTheProxyError) {
  const struct {
    const char* expression;
    bool fatal;
  } cases[] = {
      {"KeyboardInterrupt()", true},
      {"SystemExit(3)", true},
      {"MemoryError()", true},
      {"type('Interrupted', (KeyboardInterrupt,), {})()", true},
      {"ValueError('bad')", false},
      {"ValueError('\\ud800')", false},  // the text crosses with its unpaired surrogate
      {"StopIteration()", false},
      {"GeneratorExit()", false},
  };
  for (const auto& c : cases) {
    PyObject* message = taken(c.expression);
    ASSERT_TRUE(message);
    Py_INCREF(message);  // the callback takes one reference over
    raise_proxy_error(PyUnicode_FromString(kCallbackException), message);
    PyObject* raised = pending();
    ASSERT_TRUE(raised) << c.expression;
    if (c.fatal) {
      EXPECT_EQ(raised, error()) << c.expression;
      // with the traceback of the frame that raised it
      PyObject* traceback = PyException_GetTraceback(raised);
      EXPECT_TRUE(traceback && PyTraceBack_Check(traceback)) << c.expression;
      Py_XDECREF(traceback);
    } else {
      EXPECT_TRUE(PyErr_GivenExceptionMatches(raised, PyExc_RuntimeError)) << c.expression;
      PyObject* cause = PyException_GetCause(raised);
      EXPECT_EQ(cause, error()) << c.expression;
      Py_XDECREF(cause);
      PyObject* text = PyObject_Str(raised);
      PyObject* expected = PyUnicode_FromFormat("Proxy error(%s): %U", kCallbackException, message);
      EXPECT_EQ(PyUnicode_Compare(text, expected), 0) << c.expression;
      Py_XDECREF(text);
      Py_XDECREF(expected);
    }
    Py_DECREF(raised);
    Py_DECREF(message);
  }
}

TEST_F(KeptCallbackError, OnlyTheExceptionOfTheKeptTextIsCausedAndTheKeptErrorIsGivenUpEitherWay) {
  PyObject* message = taken("ValueError('kept')");
  ASSERT_TRUE(message);
  PyObject* kept = error();
  Py_INCREF(kept);
  PyObject* other = PyUnicode_FromString("ValueError: another\n");
  const struct {
    const char* type_name;
    PyObject* message;
  } unrelated[] = {
      {"System.InvalidOperationException", message},  // .NET reported it in a form of its own
      {kCallbackException, other},                    // another text
      {kCallbackException, nullptr},
      {nullptr, message},
  };
  for (const auto& u : unrelated) {
    PyObject* again = taken("ValueError('kept')");  // the same text, kept anew
    ASSERT_TRUE(again);
    Py_DECREF(again);
    Py_XINCREF(u.message);
    raise_proxy_error(u.type_name ? PyUnicode_FromString(u.type_name) : nullptr, u.message);
    PyObject* raised = pending();
    ASSERT_TRUE(raised);
    EXPECT_EQ(PyException_GetCause(raised), nullptr) << (u.type_name ? u.type_name : "null");
    Py_DECREF(raised);
    // given up: the exception of the matching text that follows has no cause
    Py_INCREF(message);
    raise_proxy_error(PyUnicode_FromString(kCallbackException), message);
    raised = pending();
    ASSERT_TRUE(raised);
    EXPECT_EQ(PyException_GetCause(raised), nullptr);
    Py_DECREF(raised);
  }
  Py_DECREF(other);
  Py_DECREF(message);
  // Nothing holds the first error but this test and the namespace it was
  // replaced in: the callbacks kept no reference.
  EXPECT_EQ(Py_REFCNT(kept), 1);
  Py_DECREF(kept);
}

TEST_F(KeptCallbackError, ANewErrorReplacesOneThatDotNetSwallowed) {
  PyObject* swallowed_text = taken("ValueError('swallowed')");
  ASSERT_TRUE(swallowed_text);
  PyObject* swallowed = error();
  Py_INCREF(swallowed);
  PyObject* message = taken("KeyError('later')");
  ASSERT_TRUE(message);
  EXPECT_EQ(Py_REFCNT(swallowed), 1);  // given up when the later error was taken
  Py_DECREF(swallowed);
  // The text of the swallowed error no longer finds an exception.
  raise_proxy_error(PyUnicode_FromString(kCallbackException), swallowed_text);
  PyObject* raised = pending();
  EXPECT_EQ(PyException_GetCause(raised), nullptr);
  Py_XDECREF(raised);
  PyObject* later = taken("KeyError('later')");
  raise_proxy_error(PyUnicode_FromString(kCallbackException), later);
  raised = pending();
  PyObject* cause = PyException_GetCause(raised);
  EXPECT_EQ(cause, error());
  Py_XDECREF(cause);
  Py_XDECREF(raised);
  Py_DECREF(message);
}

TEST_F(KeptCallbackError, EachThreadKeepsItsOwnAndAThreadTakesItsOwnAlong) {
  PyObject* message = taken("ValueError('main thread')");
  ASSERT_TRUE(message);
  PyObject* kept_by_other = nullptr;
  bool other_saw_no_cause = false;
  PyThreadState* saved = PyEval_SaveThread();
  std::thread other([&] {
    PyGILState_STATE state = PyGILState_Ensure();
    // The main thread's error is not this thread's.
    Py_INCREF(message);
    raise_proxy_error(PyUnicode_FromString(kCallbackException), message);
    PyObject* raised = pending();
    other_saw_no_cause = raised && PyException_GetCause(raised) == nullptr;
    Py_XDECREF(raised);
    // An error kept here and never reported goes with the thread.
    PyObject* own = taken("OSError('other thread')");
    Py_XDECREF(own);
    kept_by_other = error();
    Py_INCREF(kept_by_other);
    PyGILState_Release(state);
  });
  other.join();
  PyEval_RestoreThread(saved);
  EXPECT_TRUE(other_saw_no_cause);
  ASSERT_TRUE(kept_by_other);
  PyDict_DelItemString(globals_, "error");
  EXPECT_EQ(Py_REFCNT(kept_by_other), 1);
  Py_DECREF(kept_by_other);
  // The main thread's error is still kept for it.
  raise_proxy_error(PyUnicode_FromString(kCallbackException), message);
  PyObject* raised = pending();
  PyObject* cause = PyException_GetCause(raised);
  ASSERT_TRUE(cause);
  PyObject* cause_text = PyObject_Str(cause);
  EXPECT_EQ(PyUnicode_CompareWithASCIIString(cause_text, "main thread"), 0);
  Py_XDECREF(cause_text);
  Py_DECREF(cause);
  Py_XDECREF(raised);
}

}  // namespace
