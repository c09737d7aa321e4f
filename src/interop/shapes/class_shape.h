// The shapes of a generated wrapper class, interface or value type: creation
// and construction, argument conversion, the type-plumbing members and the
// overload chain. A generated type describes itself once in a ClassShape and
// instantiates these functions with it:
//
//   const shapes::ClassShape kWorkbookShape{&Workbook_Type, "Workbook", shapes::WrapperForm::kClass,
//                                           Workbook_delegates, Workbook_check_init, 100};
//   ... tp_new = shapes::wrapper_new<kWorkbookShape>;
//   ... VARNOX_CLASS_PLUMBING_METHODS(kWorkbookShape),  // _type_of, _cast_to ... in the method table
//
// Which members test the type's status: tp_new, the static members and the
// converters on their assignability path; instance members never do, since
// an instance exists only after tp_new found the type usable.
//
// The subsystems restate this template with a few local differences. Real
// ones, which the shapes carry as options:
// - The class converters of the name, comment, hyperlink and calculation
//   classes replace an error left by the assignability delegate with their
//   own "can't build ..." TypeError; the others let it propagate
//   (ClassShape::replaces_assignability_error).
// - Concrete collections put their list methods first in the method table
//   and a read-only `length` first in the property table (with the list
//   protocol of the collections).
// Not real: some restatements omit the pending-error test after
// btp_IsAssignable in `_is_assignable`; the shapes always make it, since a
// result returned with an error pending is a SystemError, and a .NET that
// answers without raising sees no difference. Statuses and tables are
// function-local statics everywhere; an enumeration's builder may stand in
// ordinal or list order, but every initializer uses its own list order.
#pragma once

#include <Python.h>

#include <cstdint>

#include "argument_parse.h"
#include "bridge_hosts.h"
#include "overload_probe.h"
#include "plumbing.h"
#include "type_tables.h"
#include "wrapper_object.h"

namespace shapes {

enum class WrapperForm {
  kClass,      // reference type: plumbing takes bare handles
  kInterface,  // interface: plumbing takes (kind, handle) records; no btp_ReInterpretObj
  kValue,      // value type: the interface forms of _cast_as and _is_assignable
};

struct ClassShape {
  PyTypeObject* type;
  const char* name;  // the bare class name, for the converter's message
  WrapperForm form;
  TypeDelegateTable& (*delegates)();
  int (*check_init)();
  int btp;  // the slot of btp_TypeOf
  bool replaces_assignability_error = false;
};

// Delegate forms of the indexer.
using SqGetItemFn = int32_t (*)(uint64_t h, int32_t index, uint64_t* out);
using SqGetItemObjectFn = int32_t (*)(uint64_t h, int32_t index, PyObject** out);

// After a constructor delegate: a pending error releases the new handle and
// gives -1; otherwise the wrapper takes the handle, releasing the one it held.
int store_constructed(PyObject* self, uint64_t handle, bool value_type);

// The TypeError of a converter for a value it cannot pass, "can't build
// <name> value from '<type>'"; 0, the converter's failure.
int cannot_build(const char* name, PyObject* value);

// Converters ("O&" targets: a handle for classes, an InteropArg otherwise).
// A class's takes an object of exactly its type inline.
int convert_class_arg_general(const ClassShape& shape, PyObject* value, void* out);
[[gnu::always_inline]] inline int convert_class_arg(const ClassShape& shape, PyObject* value, void* out) {
  if (Py_TYPE(value) != shape.type) return convert_class_arg_general(shape, value, out);
  *static_cast<uint64_t*>(out) = wrapper_handle(value);
  return 1;
}
int convert_interface_arg(const ClassShape& shape, PyObject* value, void* out);
int convert_value_arg(const ClassShape& shape, PyObject* value, void* out);

// The plumbing members of a class, interface or value type (plumbing.h).
PyObject* plumbing_type_of(const ClassShape& shape);
PyObject* plumbing_cast_to(const ClassShape& shape, PyObject* value);
PyObject* plumbing_cast_as(const ClassShape& shape, PyObject* value);
PyObject* plumbing_is_assignable(const ClassShape& shape, PyObject* value);
PyObject* plumbing_reinterpret_obj(const ClassShape& shape, PyObject* value);

// The item slot of a class with a .NET indexer (btp_SqGetItem, the slot
// before btp_TypeOf) and no length: the interpreter adjusts no negative
// index, so any index of 32 bits reaches .NET as it is; beyond 32 bits
// OverflowError "the index (%zi) is out of the INT32 range". Status 0 wraps
// the element handle with `wrap` (the declared element type; None for a null
// handle), 2 is IndexError "list index out of range" (which also ends the
// interpreter's iteration by item), any other status .NET's error.
PyObject* indexer_item(const ClassShape& shape, PyObject* self, Py_ssize_t index, PyObject* (*wrap)(uint64_t));
// The same for an indexer of `object` elements: .NET builds the Python
// object itself (a new reference; null is None).
PyObject* indexer_object_item(const ClassShape& shape, PyObject* self, Py_ssize_t index);

template <const ClassShape& S, PyObject* (*wrap)(uint64_t)>
PyObject* indexer_sq_item(PyObject* self, Py_ssize_t index) {
  return indexer_item(S, self, index, wrap);
}

template <const ClassShape& S>
PyObject* indexer_object_sq_item(PyObject* self, Py_ssize_t index) {
  return indexer_object_item(S, self, index);
}

template <const ClassShape& S>
PyObject* wrapper_new(PyTypeObject* type, PyObject*, PyObject*) {
  return new_checked_instance(type, S.check_init);
}
template <const ClassShape& S>
PyObject* type_of(PyObject*, PyObject*) {
  return plumbing_type_of(S);
}
template <const ClassShape& S>
PyObject* cast_to(PyObject*, PyObject* value) {
  return plumbing_cast_to(S, value);
}
template <const ClassShape& S>
PyObject* cast_as(PyObject*, PyObject* value) {
  return plumbing_cast_as(S, value);
}
template <const ClassShape& S>
PyObject* is_assignable(PyObject*, PyObject* value) {
  return plumbing_is_assignable(S, value);
}
template <const ClassShape& S>
PyObject* reinterpret_obj(PyObject*, PyObject* value) {
  return plumbing_reinterpret_obj(S, value);
}

// One overload of a method: parses with its own format and keywords and, when
// the arguments parse, calls its delegate and sets *result (NULL on failure);
// returns 0 when parsing failed (the parse error pending), 1 when called.
using OverloadFn = int (*)(PyObject* self, PyObject* args, PyObject* kwargs, PyObject** result);
// One constructor overload: as OverloadFn, with tp_init's status in *status.
using CtorOverloadFn = int (*)(PyObject* self, PyObject* args, PyObject* kwargs, int* status);

struct Overload {
  OverloadFn run;
  OverloadProbe probe;
};
struct CtorOverload {
  CtorOverloadFn run;
  OverloadProbe probe;
};

// The overload chain of methods and constructors (`count` overloads, one
// or more): the first overload whose arguments parse is final; when none
// does, TypeError with the list of the errors in overload order.
// KeyboardInterrupt, SystemExit and MemoryError end the chain at once. An
// overload its probe rejects is parsed only when every overload has failed,
// for its message (overload_probe.h); the last one is run without a look.
//
// The look at the first overload and its run are inline in each method and
// constructor, so that a call whose first overload matches makes no call
// into the chain: the overload table is a constant of the member's own
// unit, the compiler folds the probe's families, and `First` (the table's
// first overload, named) is called directly. The rest is out of line.
bool run_past_first(const Overload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                    PyObject** result);
bool run_past_first(const CtorOverload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                    int* status);
bool run_after_first_failed(const Overload* overloads, int count, PyObject* self, PyObject* args, PyObject* kwargs,
                            PyObject** result);
bool run_after_first_failed(const CtorOverload* overloads, int count, PyObject* self, PyObject* args,
                            PyObject* kwargs, int* status);

// True when an overload was called (its outcome in *out); false when every
// overload failed (the error list pending) or a fatal error ended the chain.
template <auto First, typename OverloadT, typename Out>
[[gnu::always_inline]] inline bool run_overload_chain(const OverloadT* overloads, int count, PyObject* self,
                                                      PyObject* args, PyObject* kwargs, Out* out) {
  if (count > 1 && probe_rejects(overloads[0].probe, args, kwargs)) {
    return run_past_first(overloads, count, self, args, kwargs, out);
  }
  if (First(self, args, kwargs, out)) return true;
  return run_after_first_failed(overloads, count, self, args, kwargs, out);
}

template <OverloadFn First>
[[gnu::always_inline]] inline PyObject* call_overloads(PyObject* self, PyObject* args, PyObject* kwargs,
                                                       const Overload* overloads, int count) {
  PyObject* result = nullptr;
  run_overload_chain<First>(overloads, count, self, args, kwargs, &result);
  return result;
}

template <CtorOverloadFn First>
[[gnu::always_inline]] inline int construct_overloads(PyObject* self, PyObject* args, PyObject* kwargs,
                                                      const CtorOverload* overloads, int count) {
  int status = -1;
  return run_overload_chain<First>(overloads, count, self, args, kwargs, &status) ? status : -1;
}

// A property setter called to delete the property: refused with TypeError
// before any conversion, -1.
int refuse_delete(PyObject* self, const char* property);

}  // namespace shapes

// The six type-plumbing entries of a class's method table, in their order
// (VARNOX_CAST_FROM_METHOD comes from wrapper_object.h).
#define VARNOX_CLASS_PLUMBING_METHODS(Shape)                                                 \
  {"_type_of", ::shapes::type_of<Shape>, METH_NOARGS | METH_STATIC, nullptr},                \
      {"_cast_to", ::shapes::cast_to<Shape>, METH_O | METH_STATIC, nullptr},                 \
      VARNOX_CAST_FROM_METHOD,                                                               \
      {"_reinterpret_obj", ::shapes::reinterpret_obj<Shape>, METH_O | METH_STATIC, nullptr}, \
      {"_cast_as", ::shapes::cast_as<Shape>, METH_O | METH_STATIC, nullptr},                 \
      {"_is_assignable", ::shapes::is_assignable<Shape>, METH_O | METH_STATIC, nullptr}
