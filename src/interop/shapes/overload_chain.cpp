// The overload chain of methods and constructors. While overloads are tried
// nothing is allocated and no exception object is made: an overload its probe
// rejects is passed over, and the error of one that was run and failed is
// only taken aside as the interpreter left it. The messages are made when
// every overload has refused, and only then: the passed-over overloads are
// parsed for theirs, in order, and the list is raised. A call whose first
// overload matches pays for its probe and its own conversions only.
#include "class_shape.h"

#include <cstdint>

#include "error_bridge.h"

namespace shapes {
namespace {

// The most overloads one member has is far below this; a member with more
// would be refused with a SystemError rather than overrun the kept errors.
constexpr int kMaxOverloads = 64;

// The errors of the overloads that were run and failed, as fetched: not
// normalized, so no exception object exists until the list is made. Only the
// entries whose bit is set are filled; the rest is never read.
class KeptErrors {
 public:
  KeptErrors() = default;
  KeptErrors(const KeptErrors&) = delete;
  KeptErrors& operator=(const KeptErrors&) = delete;
  ~KeptErrors() {
    for (uint64_t rest = held_; rest; rest &= rest - 1) {
      const int i = __builtin_ctzll(rest);
      Py_XDECREF(type_[i]);
      Py_XDECREF(value_[i]);
      Py_XDECREF(traceback_[i]);
    }
  }

  bool held(int i) const { return (held_ >> i) & 1u; }

  // Takes the pending error aside as overload i's.
  void keep(int i) {
    PyErr_Fetch(&type_[i], &value_[i], &traceback_[i]);
    held_ |= uint64_t{1} << i;
  }

  // str of overload i's error, normalized now (str of None when it left no
  // value); a new reference, or null with the error pending.
  PyObject* message(int i) {
    PyErr_NormalizeException(&type_[i], &value_[i], &traceback_[i]);
    return PyObject_Str(value_[i] ? value_[i] : Py_None);
  }

 private:
  uint64_t held_ = 0;
  PyObject* type_[kMaxOverloads];
  PyObject* value_[kMaxOverloads];
  PyObject* traceback_[kMaxOverloads];
};

bool fatal_error_pending() { return is_fatal_error(PyErr_Occurred()); }

// TypeError whose single argument is the list of the str of every
// overload's error, in overload order.
void raise_overload_error_list(KeptErrors& errors, int count) {
  PyObject* list = PyList_New(count);
  if (!list) return;
  for (int i = 0; i < count; ++i) {
    PyObject* text = errors.message(i);
    if (!text) {
      Py_DECREF(list);
      return;
    }
    PyList_SET_ITEM(list, i, text);
  }
  PyObject* args = PyTuple_Pack(1, list);
  Py_DECREF(list);
  if (!args) return;
  PyErr_SetObject(PyExc_TypeError, args);
  Py_DECREF(args);
}

// The chain from the first overload that was run and failed (`failed`, its
// error pending), or, for -1, after every overload was passed over: the
// rest is tried with the errors kept, then the passed-over overloads are
// parsed for their messages (they fail in their parsing before it has any
// effect), in order, and the list is raised. Out of line, so that a call
// that matches pays nothing for it.
template <typename OverloadT, typename Out>
[[gnu::noinline]] bool finish_overload_chain(const OverloadT* overloads, int count, int failed, PyObject* self,
                                             PyObject* args, PyObject* kwargs, Out* out) {
  if (failed >= 0 && fatal_error_pending()) return false;
  if (count > kMaxOverloads) {
    PyErr_SetString(PyExc_SystemError, "too many overloads");
    return false;
  }
  KeptErrors errors;
  if (failed >= 0) {
    errors.keep(failed);
    for (int i = failed + 1; i < count; ++i) {
      if (probe_rejects(overloads[i].probe, args, kwargs)) continue;
      if (overloads[i].run(self, args, kwargs, out)) return true;
      if (fatal_error_pending()) return false;
      errors.keep(i);
    }
  }
  for (int i = 0; i < count; ++i) {
    if (errors.held(i)) continue;
    if (overloads[i].run(self, args, kwargs, out)) return true;  // only a probe that misjudged it lets it parse here
    if (fatal_error_pending()) return false;
    errors.keep(i);
  }
  raise_overload_error_list(errors, count);
  return false;
}

// Runs the overloads in order: passes over those their probe rejects and
// calls the first whose arguments parse (true). The first one that is run
// and fails hands the rest to finish_overload_chain; false: every overload
// failed and the error list is pending, or a fatal error ended the chain.
template <typename OverloadT, typename Out>
bool run_overload_chain(const OverloadT* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                        Out* out) {
  for (int i = 0; i < count; ++i) {
    if (probe_rejects(overloads[i].probe, args, kwargs)) continue;
    if (overloads[i].run(self, args, kwargs, out)) return true;
    return finish_overload_chain(overloads, count, i, self, args, kwargs, out);
  }
  return finish_overload_chain(overloads, count, -1, self, args, kwargs, out);
}

}  // namespace

PyObject* call_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const Overload* overloads, int count) {
  PyObject* result = nullptr;
  run_overload_chain(overloads, count, self, args, kwargs, &result);
  return result;
}

int construct_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const CtorOverload* overloads, int count) {
  int status = -1;
  return run_overload_chain(overloads, count, self, args, kwargs, &status) ? status : -1;
}

}  // namespace shapes
