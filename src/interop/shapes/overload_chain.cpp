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
#include "python_compat.h"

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

// Whether the pending error ends the chain as itself: an interruption, an
// exit or exhausted memory, and RecursionError, since an overload that ran
// out of recursion depth tells nothing of whether its arguments convert, and
// the next would run out alike.
bool fatal_error_pending() {
  PyObject* error = PyErr_Occurred();
  return is_fatal_error(error) || PyErr_GivenExceptionMatches(error, PyExc_RecursionError);
}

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

// The first of overloads[1, last) its probe does not reject, or last.
template <typename OverloadT>
int first_not_rejected(const OverloadT* overloads, int last, PyObject* args, PyObject* kwargs) {
  for (int i = 1; i < last; ++i) {
    if (!probe_rejects(overloads[i].probe, args, kwargs)) return i;
  }
  return last;
}

// A type whose probe answers never change: static (never freed, so its
// address names no other type later) and immutable (its bases and flags are
// never reassigned). The interpreter's own types and the wrapper types are.
inline bool is_fixed_type(PyTypeObject* type) {
  return !(type->tp_flags & Py_TPFLAGS_HEAPTYPE) && type_is_immutable(type);
}

// first_not_rejected of a call with positional arguments only, remembered
// for the chain and the types of the arguments. A probe looks at a value
// through its type alone (None is the one value of its type), so when every
// argument's type is fixed the answer is fixed by the chain and the types,
// and the remembered one is the one the probes would give again: the
// overload run, the errors and the .NET calls stay the same. Any other call
// asks the probes. One slot per hash, a later chain or types taking it over.
class RejectionMemo {
 public:
  template <typename OverloadT>
  int first(const OverloadT* overloads, int last, PyObject* args) {
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    if (count > kTypes) return first_not_rejected(overloads, last, args, nullptr);
    PyObject* const* items = &PyTuple_GET_ITEM(args, 0);
    uint64_t mixed = reinterpret_cast<uintptr_t>(overloads) + static_cast<uint64_t>(count);
#pragma GCC unroll 4
    for (Py_ssize_t i = 0; i < count; ++i) mixed = (mixed ^ reinterpret_cast<uintptr_t>(Py_TYPE(items[i]))) * kMix;
    Entry& entry = entries_[mixed >> (64 - kSlotBits)];
    // Only fixed types are ever kept, and a fixed type's address never
    // names another: equal pointers are the same types.
    if (entry.chain == overloads && entry.count == count && same_types(entry, items, count)) return entry.first;
    return remember(entry, overloads, last, args);
  }

 private:
  static constexpr int kTypes = 4;  // calls with more arguments ask the probes
  static constexpr int kSlotBits = 8;
  static constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  struct Entry {
    const void* chain;
    Py_ssize_t count;
    PyTypeObject* types[kTypes];
    int first;
  };

  static bool same_types(const Entry& entry, PyObject* const* items, Py_ssize_t count) {
#pragma GCC unroll 4
    for (Py_ssize_t i = 0; i < count; ++i) {
      if (entry.types[i] != Py_TYPE(items[i])) return false;
    }
    return true;
  }

  // Asks the probes, and keeps the answer in the slot when every type is
  // fixed.
  template <typename OverloadT>
  [[gnu::noinline]] static int remember(Entry& entry, const OverloadT* overloads, int last, PyObject* args) {
    const int first = first_not_rejected(overloads, last, args, nullptr);
    const Py_ssize_t count = PyTuple_GET_SIZE(args);
    for (Py_ssize_t i = 0; i < count; ++i) {
      if (!is_fixed_type(Py_TYPE(PyTuple_GET_ITEM(args, i)))) return first;
    }
    entry.chain = overloads;
    entry.count = count;
    for (Py_ssize_t i = 0; i < count; ++i) entry.types[i] = Py_TYPE(PyTuple_GET_ITEM(args, i));
    entry.first = first;
    return first;
  }

  Entry entries_[1 << kSlotBits] = {};
};

RejectionMemo rejection_memo;  // the interpreter lock guards it

// Whether the last overload may be run without its probe when every other
// was passed over. Had the probe rejected it, every overload would be parsed
// for its message anyway; running it first changes nothing when its parse
// would fail before any effect, which is so for every rejection but one:
// fewer positional arguments than parameters, where the parse converts those
// given (a conversion may ask .NET) before it finds one missing. That one is
// left to finish_overload_chain, which parses every overload in order.
inline bool may_run_last_unprobed(const OverloadProbe& last, PyObject* args, PyObject* kwargs) {
  return kwargs || PyTuple_GET_SIZE(args) >= last.count;
}

// The chain past a first overload its probe rejected: the first of the
// others that the probes do not reject is run (the last, as a rule, without
// a look), and a failure hands on to finish_overload_chain.
template <typename OverloadT, typename Out>
bool past_first(const OverloadT* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs, Out* out) {
  const int last = count - 1;
  const int first =
      kwargs ? first_not_rejected(overloads, last, args, kwargs) : rejection_memo.first(overloads, last, args);
  if (first == last && !may_run_last_unprobed(overloads[last].probe, args, kwargs)) {
    return finish_overload_chain(overloads, count, -1, self, args, kwargs, out);
  }
  if (overloads[first].run(self, args, kwargs, out)) return true;
  return finish_overload_chain(overloads, count, first, self, args, kwargs, out);
}

}  // namespace

bool run_past_first(const Overload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                    PyObject** result) {
  return past_first(overloads, count, self, args, kwargs, result);
}
bool run_past_first(const CtorOverload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                    int* status) {
  return past_first(overloads, count, self, args, kwargs, status);
}

bool run_after_first_failed(const Overload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                            PyObject** result) {
  return finish_overload_chain(overloads, count, 0, self, args, kwargs, result);
}
bool run_after_first_failed(const CtorOverload* overloads, int count, PyObject* self, PyObject* args,
                            PyObject* kwargs, int* status) {
  return finish_overload_chain(overloads, count, 0, self, args, kwargs, status);
}

}  // namespace shapes
