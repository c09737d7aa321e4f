// Small helpers of the interop unit tests: Python values from expressions and
// the pending error as "Type: message".
#pragma once

#include <Python.h>

#include <string>

namespace test_support {

// The namespace the expressions run in: builtins, the standard modules the
// converters deal with, and `run` for statements.
inline PyObject* test_globals() {
  static PyObject* globals = [] {
    PyObject* dict = PyDict_New();
    PyDict_SetItemString(dict, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(
        "import datetime, decimal, enum, io, uuid, array\n"
        "from datetime import date, time, timedelta, timezone\n"
        "from datetime import datetime as dt\n"
        "from decimal import Decimal\n"
        "class Color(enum.IntEnum):\n    RED = 1\n"
        "class Flags(enum.IntFlag):\n    A = 1\n"
        "class MyInt(int): pass\n"
        "class MyFloat(float): pass\n"
        "class MyStr(str): pass\n"
        "class MyList(list): pass\n"
        "class MyTuple(tuple): pass\n"
        "class MyBytes(bytes): pass\n",
        Py_file_input, dict, dict);
    Py_XDECREF(result);
    return dict;
  }();
  return globals;
}

// A new reference to the value of a Python expression; null (with the error
// pending) when it raised.
inline PyObject* eval(const char* expression) {
  return PyRun_String(expression, Py_eval_input, test_globals(), test_globals());
}

// Runs statements in the test namespace; true when they did not raise.
inline bool run(const char* statements) {
  PyObject* result = PyRun_String(statements, Py_file_input, test_globals(), test_globals());
  Py_XDECREF(result);
  return result != nullptr;
}

inline std::string text_of(PyObject* object) {
  if (!object) return "<null>";
  PyObject* text = PyObject_Str(object);
  std::string out = text ? PyUnicode_AsUTF8(text) : "<unprintable>";
  Py_XDECREF(text);
  return out;
}

// The pending error as "TypeName: message" (cleared), or "" when none.
inline std::string take_error() {
  if (!PyErr_Occurred()) return "";
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  std::string out = std::string(reinterpret_cast<PyTypeObject*>(type)->tp_name) + ": " + text_of(value);
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return out;
}

// The pending error's type name only (cleared).
inline std::string take_error_type() {
  const std::string error = take_error();
  return error.substr(0, error.find(':'));
}

// Owns a new reference for the scope of a test.
class Ref {
 public:
  explicit Ref(PyObject* object = nullptr) : object_(object) {}
  ~Ref() { Py_XDECREF(object_); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  PyObject* get() const { return object_; }
  operator PyObject*() const { return object_; }
  PyObject* release() {
    PyObject* object = object_;
    object_ = nullptr;
    return object;
  }

 private:
  PyObject* object_;
};

}  // namespace test_support
