#include "error_bridge.h"

#include <new>

#include "init_errors.h"
#include "interned_names.h"
#include "py_ref.h"

// A Python error that catch_and_format_error takes away reaches .NET only as
// text; .NET throws it as a PythonCallbackException, and the exception
// callback gets that text back as the message once the exception ends the
// .NET member. So that the caller sees the Python error itself, the callback
// that takes it keeps the exception object with its text, per thread, until
// the next exception callback on the thread. That callback gives it up
// whatever it raises, and uses it only for a PythonCallbackException whose
// message is exactly the kept text: an error that .NET swallowed, or one that
// it reported in a form of its own, never attaches to a later, unrelated one.
// The thread state's dict holds it, so that it goes with the thread.

namespace {

// The exception .NET throws for a Python error met during a callback.
constexpr const char kCallbackExceptionType[] = "Varnox.Bindrel.Interop.PythonCallbackException";

// A part of the proxy error text: the str .NET built, or "<unknown>" when it
// is missing (or, against the contract, not a str, which the format could not
// take).
PyObject* proxy_error_part(PyObject* part) { return part && PyUnicode_Check(part) ? part : g_names.unknown; }

// The thread-state dict key of the kept error; null with MemoryError pending
// when it cannot be made.
PyObject* kept_error_key() {
  static PyObject* key = nullptr;  // made and read under the interpreter lock
  if (!key) key = PyUnicode_InternFromString("varnox.tabrix.callback_error");
  return key;
}

// Keeps (text, exception) as this thread's kept error, in place of the one
// kept before; with a null text or exception only drops the one kept before.
// A failure leaves its error pending.
void keep_callback_error(PyObject* text, PyObject* exception) {
  PyObject* dict = PyThreadState_GetDict();  // borrowed; null without a thread state, no error set
  PyObject* key = dict ? kept_error_key() : nullptr;
  if (!key) return;
  if (!text || !exception) {
    const int kept = PyDict_Contains(dict, key);
    if (kept > 0) PyDict_DelItem(dict, key);
    return;
  }
  PyRef pair = PyRef::steal(PyTuple_Pack(2, text, exception));
  if (pair) PyDict_SetItem(dict, key, pair.get());
}

// This thread's kept (text, exception), taken away; null when none is kept.
// Leaves no error pending.
PyRef take_kept_error() {
  PyObject* dict = PyThreadState_GetDict();
  PyObject* key = dict ? kept_error_key() : nullptr;
  PyRef kept = key ? PyRef::borrow(PyDict_GetItemWithError(dict, key)) : PyRef();
  if (kept && PyDict_DelItem(dict, key) < 0) kept.reset();
  PyErr_Clear();
  return kept;
}

// The Python exception behind the .NET exception that the exception callback
// reports: the kept exception for a PythonCallbackException whose message is
// the kept text, else null. The kept error is given up either way. Leaves no
// error pending.
PyRef callback_error_behind(PyObject* type_name, PyObject* message) {
  PyRef kept = take_kept_error();
  if (!kept || !type_name || !PyUnicode_Check(type_name) || !message || !PyUnicode_Check(message)) return PyRef();
  if (PyUnicode_CompareWithASCIIString(type_name, kCallbackExceptionType) != 0) return PyRef();
  const int same = PyUnicode_Compare(PyTuple_GET_ITEM(kept.get(), 0), message);
  PyErr_Clear();  // two str compare without failing; nothing may stay pending
  return same == 0 ? PyRef::borrow(PyTuple_GET_ITEM(kept.get(), 1)) : PyRef();
}

// Makes the exception (taken over) the pending error, with its own traceback.
void restore_exception(PyRef exception) {
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(exception.get()));
  Py_INCREF(type);
  PyObject* traceback = PyException_GetTraceback(exception.get());  // new reference or null
  PyErr_Restore(type, exception.release(), traceback);
}

}  // namespace

bool is_fatal_error(PyObject* error) {
  return PyErr_GivenExceptionMatches(error, PyExc_KeyboardInterrupt) ||
         PyErr_GivenExceptionMatches(error, PyExc_SystemExit) || PyErr_GivenExceptionMatches(error, PyExc_MemoryError);
}

void raise_proxy_error(PyObject* type_name, PyObject* message) {
  PyRef name = PyRef::steal(type_name);
  PyRef text = PyRef::steal(message);
  // The new error replaces whatever is pending, as PyErr_Format does.
  PyErr_Clear();
  PyRef original = callback_error_behind(name.get(), text.get());
  if (!original) {
    PyErr_Format(PyExc_RuntimeError, "Proxy error(%U): %U", proxy_error_part(name.get()), proxy_error_part(text.get()));
    return;
  }
  // A Python error raised in Python code that .NET called: an interruption,
  // an exit or an exhausted memory arrives as itself; any other error as the
  // RuntimeError of the .NET exception, caused by the original.
  const bool fatal = is_fatal_error(original.get());
  restore_exception(std::move(original));
  if (!fatal) {
    raise_chained(PyExc_RuntimeError, "Proxy error(%U): %U", proxy_error_part(name.get()),
                  proxy_error_part(text.get()));
  }
}

PyObject* format_exception_fallback(PyObject* type, PyObject* value, PyObject* traceback) {
  PyObject* name = PyObject_GetAttr(type, g_names.qualname);
  if (!name || !PyUnicode_Check(name)) {
    Py_XDECREF(name);
    PyErr_Clear();
    name = PyObject_Str(type);
    if (!name) return nullptr;
  }
  PyObject* message = nullptr;
  if (value) {
    message = PyObject_Str(value);
    if (!message) {
      Py_DECREF(name);
      return nullptr;
    }
  }
  PyObject* trace_text = nullptr;
  if (traceback) {
    trace_text = PyObject_Str(traceback);
    if (!trace_text) PyErr_Clear();
  }
  PyObject* text;
  if (message && trace_text && PyUnicode_GetLength(trace_text) > 0) {
    text = PyUnicode_FromFormat("%U: %U\n%U", name, message, trace_text);
  } else if (message) {
    text = PyUnicode_FromFormat("%U: %U", name, message);
  } else {
    text = PyUnicode_FromFormat("%U:", name);
  }
  Py_DECREF(name);
  Py_XDECREF(message);
  Py_XDECREF(trace_text);
  return text;
}

namespace {

// Whether the error is the RuntimeError of a PythonCallbackException that
// raise_proxy_error made and caused by the Python error behind it. Its
// message already holds that error's text, so formatting its chain as well
// would repeat the text of every deeper level once more at each level of
// nested calls: it is formatted without its chain.
bool is_caused_callback_proxy(PyObject* value) {
  if (!value || !PyErr_GivenExceptionMatches(value, PyExc_RuntimeError)) return false;
  PyObject* cause = PyException_GetCause(value);  // new reference or null
  if (!cause) return false;
  Py_DECREF(cause);
  PyObject* args = PyObject_GetAttrString(value, "args");  // new reference or null
  bool proxy = false;
  if (args && PyTuple_Check(args) && PyTuple_GET_SIZE(args) == 1 && PyUnicode_Check(PyTuple_GET_ITEM(args, 0))) {
    PyRef prefix = PyRef::steal(PyUnicode_FromFormat("Proxy error(%s): ", kCallbackExceptionType));
    proxy = prefix && PyUnicode_Tailmatch(PyTuple_GET_ITEM(args, 0), prefix.get(), 0, PY_SSIZE_T_MAX, -1) == 1;
  }
  Py_XDECREF(args);
  PyErr_Clear();
  return proxy;
}

// The traceback module's text for the error; NULL with the error that arose,
// or with none when the formatter is not callable.
PyObject* format_with_traceback_module(PyObject* type, PyObject* value, PyObject* traceback) {
  PyObject* module = PyImport_ImportModule("traceback");
  if (!module) {
    if (!PyErr_Occurred()) {
      raise_import_error(
          "Unable to import the specified module %s. The module not found or errors occurred while initializing "
          "it.",
          "traceback");
    }
    return nullptr;
  }
  PyObject* formatter = PyObject_GetAttr(module, traceback ? g_names.format_exception : g_names.format_exception_only);
  Py_DECREF(module);
  if (!formatter) return nullptr;
  // A formatter that is not callable raises nothing: the fallback text is
  // used and there is no error of the formatter to report.
  PyObject* lines = nullptr;
  if (PyCallable_Check(formatter)) {
    if (traceback && is_caused_callback_proxy(value)) {
      PyRef args = PyRef::steal(PyTuple_Pack(3, type, value, traceback));
      PyRef keywords = PyRef::steal(Py_BuildValue("{sO}", "chain", Py_False));
      if (args && keywords) lines = PyObject_Call(formatter, args.get(), keywords.get());
    } else {
      lines = traceback ? PyObject_CallFunctionObjArgs(formatter, type, value, traceback, nullptr)
                        : PyObject_CallFunctionObjArgs(formatter, type, value, nullptr);
    }
  }
  Py_DECREF(formatter);
  if (!lines) return nullptr;
  PyObject* text = PyUnicode_Join(g_names.empty, lines);
  Py_DECREF(lines);
  return text;
}

}  // namespace

int32_t catch_and_format_error(PyObject** out_text, StringView* out_view) {
  if (!PyErr_Occurred()) return -1;
  PyObject *fetched_type, *fetched_value, *fetched_traceback;
  PyErr_Fetch(&fetched_type, &fetched_value, &fetched_traceback);
  PyErr_NormalizeException(&fetched_type, &fetched_value, &fetched_traceback);
  PyRef type = PyRef::steal(fetched_type);
  PyRef value = PyRef::steal(fetched_value);
  PyRef traceback = PyRef::steal(fetched_traceback);

  PyRef text;
  PyObject *aside_type = nullptr, *aside_value = nullptr, *aside_traceback = nullptr;
  if (value) {
    text = PyRef::steal(format_with_traceback_module(type.get(), value.get(), traceback.get()));
    if (!text) PyErr_Fetch(&aside_type, &aside_value, &aside_traceback);
  }
  if (!text) text = PyRef::steal(format_exception_fallback(type.get(), value.get(), traceback.get()));

  bool handed_back = false;
  if (text) {
    if (get_unicode_view(text.get(), out_view)) {
      handed_back = true;
    } else {
      text.reset();
    }
  }
  // The exception, with its traceback, stays with its text for the exception
  // callback that reports the .NET exception made of that text.
  const bool keep = handed_back && PyExceptionInstance_Check(value.get());
  if (keep && traceback) PyException_SetTraceback(value.get(), traceback.get());
  keep_callback_error(keep ? text.get() : nullptr, keep ? value.get() : nullptr);
  type.reset();
  value.reset();
  traceback.reset();
  if (handed_back) *out_text = text.release();

  if (aside_type) {
    if (PyErr_Occurred()) {
      Py_XDECREF(aside_type);
      Py_XDECREF(aside_value);
      Py_XDECREF(aside_traceback);
    } else {
      PyErr_Restore(aside_type, aside_value, aside_traceback);
    }
  }
  if (PyErr_Occurred()) PyErr_WriteUnraisable(g_names.FormatCallbackException);
  return handed_back ? 0 : -1;
}

