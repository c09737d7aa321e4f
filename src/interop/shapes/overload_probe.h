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
using ProbeFn = Probe (*)(PyObject* value);

struct ParamProbe {
  const char* keyword;
  ProbeFn probe;
};

// The parameters of one overload, in order (all of them required).
struct OverloadProbe {
  const ParamProbe* params;
  int count;
};

// True when the parse of the overload certainly fails before any effect:
// more arguments than parameters, a required one missing, a value its
// converter certainly refuses, or a keyword that names no parameter or one
// given by position, all before the first value with effects. The call
// with keywords is looked at out of line.
bool probe_rejects_keywords(const OverloadProbe& overload, PyObject* args, PyObject* kwargs);

// One value's step of the look: 1 rejected, 0 the look ends undecided (a
// value with effects), -1 go on to the next value.
inline int probe_step(const ParamProbe& param, PyObject* value) {
  switch (param.probe(value)) {
    case Probe::kFails:
      return 1;
    case Probe::kEffects:
      return 0;
    case Probe::kPure:
      break;
  }
  return -1;
}

inline bool probe_rejects(const OverloadProbe& overload, PyObject* args, PyObject* kwargs) {
  if (kwargs) return probe_rejects_keywords(overload, args, kwargs);
  // Positional arguments only: exactly one for each parameter.
  if (PyTuple_GET_SIZE(args) != overload.count) return true;
  for (int i = 0; i < overload.count; ++i) {
    const int step = probe_step(overload.params[i], PyTuple_GET_ITEM(args, i));
    if (step >= 0) return step != 0;
  }
  return false;
}

// Probes of the converter families.
Probe probe_bool(PyObject* value);      // bool only
Probe probe_integer(PyObject* value);   // int (bool and enumeration members refused)
Probe probe_float(PyObject* value);     // float only
Probe probe_str(PyObject* value);       // str or None (a char: its length is the converter's question)
Probe probe_variant(PyObject* value);   // an object argument: the built-in values
Probe probe_array(PyObject* value);     // None, a list or a sized sequence of the built-in kinds
Probe probe_enum(PyObject* value);      // an enumeration: a type test only, never an effect
Probe probe_effects(PyObject* value);   // every other kind: only the full parse can tell

// A class parameter: None or an instance of the class (or a subclass) is
// taken without a question; a built-in value is refused; any other object
// may be a wrapper that .NET is asked about.
Probe probe_instance_of(PyObject* value, PyTypeObject* type);
template <PyTypeObject* T>
Probe probe_instance(PyObject* value) {
  return probe_instance_of(value, T);
}
// An interface or value-type parameter: only an object of exactly the type
// (and None) is answered without .NET; a subclass goes the assignability way.
Probe probe_exact_of(PyObject* value, PyTypeObject* type);
template <PyTypeObject* T>
Probe probe_exact(PyObject* value) {
  return probe_exact_of(value, T);
}

}  // namespace shapes
