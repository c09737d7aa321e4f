// One element of a generic array or enumeration as it crosses out of .NET:
// the storage .NET writes it into and the Python value built from it. The
// element kinds of the catalogue share these few forms; a generated
// instance names its form and the helper of its element type.
#pragma once

#include <Python.h>

#include <cstdint>

#include "date_decimal_guid.h"
#include "returned_ref.h"

namespace generic {

enum class ElementForm : uint8_t {
  kHandle,     // a new .NET handle: `wrap` makes the element type's wrapper (classes, the value type)
  kArray,      // a new handle of an inner array: a wrapper of `array_type`
  kInterface,  // a ReturnedRef: the most derived registered type that declares `declared`
  kEnum,       // a 32-bit value: `from_int` makes the member
  kInt32,
  kBool,       // one byte, non-zero is True
  kDouble,
  kFloat,      // widened exactly to a Python float
  kDateTime,   // the 16-byte DateTime record
  kColor,      // the Color record, read by the Color builder
  kObject,     // a new reference to the Python object .NET built (str, object)
};

struct ElementBuilder {
  ElementForm form;
  PyObject* (*wrap)(uint64_t handle) = nullptr;
  PyTypeObject* array_type = nullptr;
  PyTypeObject* declared = nullptr;
  PyObject* (*from_int)(int32_t value) = nullptr;
  bool value_type = false;  // kHandle: the handle of a value-type wrapper
};

// Storage for one element in any form. A Color record is given the largest
// size any description of the Color form names (32 bytes), so that .NET
// never writes past it.
union ElementBuffer {
  uint64_t handle;
  ReturnedRef ref;
  int32_t int32;
  uint8_t byte;
  double number;
  float single;
  DateTimeRecord datetime;
  uint8_t color[32];
  PyObject* object;
};

// The Python value of an element .NET wrote into `buffer`: a new reference,
// or null with the error pending (a handle that no wrapper takes is released).
PyObject* build_element(const ElementBuilder& builder, ElementBuffer& buffer);
// Releases what .NET handed over with an element that is not built.
void discard_element(const ElementBuilder& builder, ElementBuffer& buffer);

}  // namespace generic
