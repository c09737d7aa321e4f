// The records in which .NET hands back an object whose Python type the module
// still has to choose.
#pragma once

#include <cstdint>

// A returned .NET object: its handle (0 for null) and an opaque key of its
// runtime .NET type, which only .NET produces and interprets.
struct ReturnedRef {
  uint64_t handle;
  uint64_t type_key;
};

// Kinds of a ReturnedValue.
enum ReturnedKind : int32_t {
  kReturnedReference = 0,  // a reference-type .NET object
  kReturnedValueType = 1,  // a value-type .NET object (a boxed struct handle)
  kReturnedPyObject = 2,   // a Python object handed back: `ref.handle` holds a new reference to it
};

// Filled by delegates whose declared result is an interface, a stream, an
// array list or an enumerator.
struct ReturnedValue {
  int32_t kind;
  ReturnedRef ref;
};

static_assert(sizeof(ReturnedRef) == 16, "ReturnedRef layout");
static_assert(sizeof(ReturnedValue) == 24, "ReturnedValue layout");
