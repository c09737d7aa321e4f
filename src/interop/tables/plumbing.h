// The steps of the type-plumbing members (`_type_of`, `_cast_to`, `_cast_as`,
// `_is_assignable`, `_reinterpret_obj`) once, over the delegates of any table:
// the generated classes, interfaces and value types reach them through their
// ClassShape, the interop base types through their SiApi table, the
// enumerations for the steps they share. Callers make the status check first.
#pragma once

#include <Python.h>

#include <cstdint>

#include "bridge_hosts.h"
#include "net_call.h"
#include "result_conversion.h"  // release_handle_keep_error

namespace shapes {

// Delegate forms of the plumbing members.
using TypeOfFn = int32_t (*)(uint64_t* out);
using CastToFn = int32_t (*)(const InteropArg* ref, uint64_t* out);
using CastAsHandleFn = int32_t (*)(uint64_t h, uint64_t* out);
using CastAsRefFn = int32_t (*)(const InteropArg* ref, uint64_t* out);
using ReInterpretFn = int32_t (*)(uint64_t h, uint64_t* out);
using IsAssignableHandleFn = int32_t (*)(uint64_t h);
using IsAssignableRefFn = int32_t (*)(const InteropArg* ref);

// The CastResult of a cast that did not happen.
PyObject* failed_cast();
// The CastResult of a cast that happened with `answer`, taking over `object`
// (NULL, the error of making it, fails).
PyObject* successful_cast(int32_t answer, PyObject* object);

// `_type_of`: the System.Type of the handle the delegate returns, or NULL
// (the handle released) when .NET raised.
PyObject* call_type_of(NetDelegate<TypeOfFn> type_of);

// `_cast_to`, and `_cast_as` of the forms that take a (kind, handle) record:
// a wrapper of this module gives its record, None the null reference when
// `none_is_null` (else, like any other value, the failed CastResult without a
// call). A successful cast wraps the out handle as `type` (None for null).
PyObject* cast_by_record(NetDelegate<CastToFn> cast, PyTypeObject* type, PyObject* value, bool none_is_null);
// `_cast_as` of a class: only a reference-type wrapper reaches .NET, by its handle.
PyObject* cast_by_handle(NetDelegate<CastAsHandleFn> cast, PyTypeObject* type, PyObject* value);

// `_is_assignable`: False without a call for a value of the wrong kind (not a
// wrapper of this module / not a reference-type wrapper); a pending error
// after the call fails.
PyObject* assignable_by_record(NetDelegate<IsAssignableRefFn> is_assignable, PyObject* value);
PyObject* assignable_by_handle(NetDelegate<IsAssignableHandleFn> is_assignable, PyObject* value);

// The object handle of `_reinterpret_obj`'s argument; false with its
// TypeError (replacing whatever the conversion reported) for anything else.
bool reinterpret_source(PyObject* value, uint64_t* handle);
// `_reinterpret_obj` of a class or value type: the out handle wrapped as `type`
// (None for null); a pending error releases it and fails.
PyObject* reinterpret_as(NetDelegate<ReInterpretFn> reinterpret, PyTypeObject* type, PyObject* value,
                         bool value_type);
// `_reinterpret_obj` of an interface: always refused, without asking .NET.
PyObject* refuse_reinterpret(PyTypeObject* type, PyObject* value);

}  // namespace shapes
