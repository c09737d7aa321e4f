// A quick look at the arguments of one overload before the overload chain
// runs it: when the overload must fail and everything its parsing would do
// before failing is free of effects, the chain passes over it and parses it
// for its message only if every overload fails. So a call that reaches a late
// overload no longer raises, fetches and formats the errors of the earlier
// ones, while the error list, the overload chosen and the .NET calls made
// stay exactly as the full parse gives them.
//
// Each parameter's probe says, from the value alone, whether its converter
// certainly refuses it (kFails), takes or refuses it without any effect
// (kPure: a type test or a range check), or may call .NET or Python code
// (kEffects: a foreign wrapper asks .NET whether it is assignable, an int
// subclass is tested against the enumerations). The look stops at the first
// value with effects: from there on only the full parse can tell.
#pragma once

#include <Python.h>

namespace shapes {

enum class Probe { kPure, kEffects, kFails };

// The converter family of a parameter, which says how its value is looked at.
enum class ProbeKind : unsigned char {
  kBool,      // bool only
  kInteger,   // int (bool and enumeration members refused)
  kFloat,     // float only
  kStr,       // str or None (a char: its length is the converter's question)
  kVariant,   // an object argument: the built-in values
  kArray,     // None, a list or a sized sequence of the built-in kinds
  kEnum,      // an enumeration: a type test only, never an effect
  kEffects,   // every other kind: only the full parse can tell
  kInstance,  // a class: None or an instance of `type` (or a subclass)
  kExact,     // an interface or value type: None or an object of exactly `type`
};

struct ParamProbe {
  const char* keyword;
  ProbeKind kind;
  PyTypeObject* type;  // of kInstance and kExact; null for the others
};

// The parameters of one overload, in order (all of them required).
struct OverloadProbe {
  const ParamProbe* params;
  int count;
};

// True when the parse of the overload certainly fails before any effect:
// more arguments than parameters, a required one missing, a value its
// converter certainly refuses, or a keyword that names no parameter or one
// given by position, all before the first value with effects (the given
// values before a missing one included). The call with keywords is looked
// at out of line.
bool probe_rejects_keywords(const OverloadProbe& overload, PyObject* args, PyObject* kwargs);

// Probes of the families that need more than a type test or two (out of
// line: rarer, and longer).
Probe probe_variant(PyObject* value);
Probe probe_array(PyObject* value);
// A class parameter: None or an instance of the class (or a subclass) is
// taken without a question; a built-in value is refused; any other object
// may be a wrapper that .NET is asked about.
Probe probe_instance_of(PyObject* value, PyTypeObject* type);
// An interface or value-type parameter: only an object of exactly the type
// (and None) is answered without .NET; a subclass goes the assignability way.
Probe probe_exact_of(PyObject* value, PyTypeObject* type);

// What the converter of `param` does with `value`. The common scalar
// families are answered here, inline, so that an overload passed over costs
// a few type tests and no calls.
[[gnu::always_inline]] inline Probe probe_value(const ParamProbe& param, PyObject* value) {
  switch (param.kind) {
    case ProbeKind::kBool:
      return PyBool_Check(value) ? Probe::kPure : Probe::kFails;
    case ProbeKind::kInteger:
      if (PyLong_CheckExact(value)) return Probe::kPure;
      if (!PyLong_Check(value) || PyBool_Check(value)) return Probe::kFails;
      return Probe::kEffects;  // an int subclass: the converter asks whether it is an enumeration
    case ProbeKind::kFloat:
      return PyFloat_Check(value) ? Probe::kPure : Probe::kFails;
    case ProbeKind::kStr:
      return PyUnicode_Check(value) || value == Py_None ? Probe::kPure : Probe::kFails;
    case ProbeKind::kVariant:
      return probe_variant(value);
    case ProbeKind::kArray:
      return probe_array(value);
    case ProbeKind::kEnum:
      return Probe::kPure;
    case ProbeKind::kEffects:
      break;
    case ProbeKind::kInstance:
      return probe_instance_of(value, param.type);
    case ProbeKind::kExact:
      return probe_exact_of(value, param.type);
  }
  return Probe::kEffects;
}

// One value's step of the look: 1 rejected, 0 the look ends undecided (a
// value with effects), -1 go on to the next value.
inline int probe_step(const ParamProbe& param, PyObject* value) {
  switch (probe_value(param, value)) {
    case Probe::kFails:
      return 1;
    case Probe::kEffects:
      return 0;
    case Probe::kPure:
      break;
  }
  return -1;
}

[[gnu::always_inline]] inline bool probe_rejects(const OverloadProbe& overload, PyObject* args, PyObject* kwargs) {
  if (kwargs) return probe_rejects_keywords(overload, args, kwargs);
  // Positional arguments only. More than the parameters are refused before
  // any converter runs; fewer are converted in order before the first
  // missing one is reported, so the given ones are looked at all the same.
  const Py_ssize_t given = PyTuple_GET_SIZE(args);
  if (given > overload.count) return true;
  // Unrolled, so that where the overload is a constant each parameter's
  // family is folded into its test.
#pragma GCC unroll 8
  for (int i = 0; i < overload.count; ++i) {
    if (i == given) return true;  // a required argument is missing
    const int step = probe_step(overload.params[i], PyTuple_GET_ITEM(args, i));
    if (step >= 0) return step != 0;
  }
  return false;
}

}  // namespace shapes
