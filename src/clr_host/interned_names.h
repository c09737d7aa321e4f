// Names interned once at import and kept for the life of the process.
#pragma once

#include <Python.h>

struct InternedNames {
  PyObject* empty;
  // file-object methods and attributes used by the stream callbacks
  PyObject* write;
  PyObject* readinto;
  PyObject* seek;
  PyObject* flush;
  PyObject* close;
  PyObject* closed;
  PyObject* readable;
  PyObject* writable;
  PyObject* seekable;
  PyObject* tell;
  PyObject* truncate;
  // type dictionary markers
  PyObject* varnox_clr_host;
  PyObject* varnox_clr_castable_obj;
  PyObject* additional_interfaces;
  PyObject* implicit_interfaces;
  // enum classes
  PyObject* EnumType;
  PyObject* IntEnum;
  PyObject* IntFlag;
  PyObject* UUID;
  PyObject* Decimal;
  PyObject* DecimalTuple;
  PyObject* RawIOBase;
  PyObject* BufferedIOBase;
  PyObject* BytesAsStream;
  PyObject* datetime;
  PyObject* timezone;
  // attributes read by the date, time, decimal and GUID conversions
  PyObject* bytes_le;
  PyObject* exponent;
  PyObject* sign;
  PyObject* digits;
  PyObject* as_tuple;
  PyObject* tzinfo;
  PyObject* utcoffset;
  PyObject* utc;
  // list methods
  PyObject* extend;
  PyObject* pop;
  PyObject* clear;
  PyObject* remove;
  PyObject* index;
  // traceback functions and error labels
  PyObject* format_exception;
  PyObject* format_exception_only;
  PyObject* FormatCallbackException;
  PyObject* unknown;
  PyObject* qualname;
  // sibling version check
  PyObject* VERSION;
  PyObject* BACKWARD_COMPATIBILITY_THRESHOLD;
  // os.path functions
  PyObject* dirname;
  PyObject* join;
};

extern InternedNames g_names;

// Interns every name, in declaration order; 0, or -1 with MemoryError pending.
int intern_names();
// The same under the name the submodule initializers know it by.
inline int intern_interop_strings() { return intern_names(); }
