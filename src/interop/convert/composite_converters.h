// Argument converters for values that .NET reads further during the call:
// the object type (any value, classified into an InteropArg kind), non-generic
// collections, enumerators, array lists, streams, byte arrays, and the holder
// of out and ref parameters. All converters follow the "O&" contract of
// scalar_converters.h: 1 with the record written, 0 with an error pending.
#pragma once

#include <Python.h>

#include <cstdint>

#include "bridge_hosts.h"  // InteropArg
#include "py_ref.h"

// InteropArg kinds for parameters of the .NET object type. For kinds 0 and 3
// to 16 the payload is the (borrowed) Python object, for 1 and 2 the handle.
enum VariantKind : int32_t {
  kVariantNone = 0,
  kVariantObject = 1,  // reference-type wrapper
  kVariantValue = 2,   // value-type wrapper
  kVariantStr = 3,
  kVariantBytes = 4,
  kVariantBool = 5,
  kVariantInt = 6,
  kVariantFloat = 7,
  kVariantDecimal = 8,
  kVariantDecimalTuple = 9,
  kVariantDateTime = 10,
  kVariantDate = 11,
  kVariantTime = 12,
  kVariantTimeDelta = 13,
  kVariantUuid = 14,
  kVariantList = 15,
  kVariantTuple = 16,
};

// InteropArg kinds for interface, collection, enumerator, array-list, stream
// and array parameters.
enum InterfaceArgKind : int32_t {
  kArgReference = 0,    // null (None) or the handle of a reference-type wrapper
  kArgValue = 1,        // the handle of a value-type wrapper
  kArgPyObject = 2,     // the Python object itself, driven by .NET through the static callbacks
  kArgPySequence = 3,   // a Python sequence with a length, read item by item
};

// Targets: InteropArg.
int convert_variant_arg(PyObject* value, void* out);
int convert_list_arg(PyObject* value, void* out);
int convert_enumerator_arg(PyObject* value, void* out);
int convert_array_list_arg(PyObject* value, void* out);
int convert_stream_arg(PyObject* value, void* out);

// True when the object's type has an iteration slot or the object passes the
// interpreter's sequence test.
bool is_iterable_or_sequence(PyObject* value);

// What the delegate receives of a byte-array argument; .NET copies the bytes
// during the call.
struct ByteArrayView {
  int32_t held;     // 1 once a buffer is held and must be released
  int32_t length;   // -1: None (a null .NET array)
  const void* data;
};

struct ByteArrayArg {
  Py_buffer view;
  ByteArrayView tail;
};

void byte_array_arg_init(ByteArrayArg* holder);
ByteArrayView* byte_array_arg_view(ByteArrayArg* holder);
// Releases the buffer when one is held; safe to call on every path, once.
void byte_array_arg_release(ByteArrayArg* holder);
// Acquires a simple read-only contiguous buffer of under 2^31 bytes: 1, or 0
// with a BufferError pending (held may already be 1: release anyway).
int byte_array_arg_get_buffer(PyObject* value, ByteArrayArg* holder);
// Target: ByteArrayArg (initialised by byte_array_arg_init).
int convert_byte_array_arg(PyObject* value, void* out);

// An out or ref parameter: the caller's list, the converter of the value kind
// and the target of the incoming value (set to the kind's default before
// parsing). The holder lives on the generated member's stack until the call
// has returned and the new values are written back; `item` keeps the list's
// item 0 alive for that long, since the converted value may point into it (a
// str's characters, a borrowed object) while Python code run by a later
// argument's conversion, or by .NET during the call, takes it out of the list.
struct OutArgHolder {
  PyObject* list;  // borrowed
  int (*convert)(PyObject*, void*);
  void* target;
  PyRef item{};  // the converted item 0, when there was one
};

// Target: OutArgHolder. The value must be exactly a list; item 0, unless the
// list is empty or item 0 is None, is converted into the holder's target and
// held by the holder.
int convert_out_arg(PyObject* value, void* out);
inline int convert_out_arg_list(PyObject* value, void* out) { return convert_out_arg(value, out); }
// Stores the new value (stolen) as item 0 of the list, or appends it to an
// empty list: 0, or -1 with an error pending.
int set_out_arg_value(PyObject* list, PyObject* value);
