// The one place where the CPython version the tree is built for changes what
// the code says. The module is built from one source for CPython 3.6 and 3.8
// to 3.12 (and runs on 3.13); everything else includes this header instead of
// testing PY_VERSION_HEX itself.
//
// One more difference is the build's: 3.6 declares the name and doc of
// PyGetSetDef and PyMemberDef as char* (const char* from 3.7 on), so its
// builds take the string literals of those tables without the warning
// (cmake/python.cmake).
//
// Two kinds of entries:
// - fallbacks for the C API names newer than 3.6 that the code uses, under
//   their own names, so that it calls them as the newer interpreters spell
//   them (a name newly used that is newer than 3.6 gets its fallback here);
// - named conditions (VARNOX_PY_*) and small inline readers for the places
//   where the interpreters really differ: the builds before 3.7 unpack slices
//   themselves (and the varnox.tessorn stand-in takes a size as their
//   io.BytesIO does), builds before 3.12 make a str ready before viewing it, an
//   int's digits are read through the interpreter's own layout, the
//   enumeration classes of `enum` build flags differently from 3.11 on, and
//   3.12 and 3.13 count C recursion against a fixed budget of their own.
#pragma once

#include <Python.h>

#include <climits>
#include <cstdint>

#if PY_VERSION_HEX < 0x030B0000
#include <longintrepr.h>  // the digits of an int; the interpreter's headers include it from 3.11 on
#endif

// ---- Fallbacks for C API names newer than 3.6 ------------------------------

// Py_IS_TYPE: 3.9.
#ifndef Py_IS_TYPE
#define Py_IS_TYPE(ob, type) (Py_TYPE(ob) == (type))
#endif

// PyDict_GET_SIZE: a macro of the 3.7 headers on; 3.6 has the field only.
#if PY_VERSION_HEX < 0x03070000 && !defined(PyDict_GET_SIZE)
#define PyDict_GET_SIZE(mp) (reinterpret_cast<PyDictObject*>(mp)->ma_used)
#endif

// PyObject_CallOneArg: 3.9.
#if PY_VERSION_HEX < 0x03090000
inline PyObject* PyObject_CallOneArg(PyObject* callable, PyObject* arg) {
  return PyObject_CallFunctionObjArgs(callable, arg, nullptr);
}
#endif

// Py_NewRef: 3.10.
#if PY_VERSION_HEX < 0x030A0000
inline PyObject* Py_NewRef(PyObject* object) {
  Py_INCREF(object);
  return object;
}
#endif

// Whether the type's bases, flags and attributes can never be reassigned.
// 3.10 marks such types with Py_TPFLAGS_IMMUTABLETYPE (every static type and
// the heap types made immutable); before it every static type is immutable and
// every heap type takes new attributes.
inline bool type_is_immutable(PyTypeObject* type) {
#ifdef Py_TPFLAGS_IMMUTABLETYPE
  return (type->tp_flags & Py_TPFLAGS_IMMUTABLETYPE) != 0;
#else
  return (type->tp_flags & Py_TPFLAGS_HEAPTYPE) == 0;
#endif
}

// PyMODINIT_FUNC: from 3.9 on it gives the entry point default visibility
// (Py_EXPORTED_SYMBOL); before, it says nothing of visibility, and the tree
// builds with hidden visibility, so an extension's PyInit_ function would not
// be exported and the interpreter could not find it. Every extension declares
// its entry point with this macro.
#if PY_VERSION_HEX < 0x03090000
#undef PyMODINIT_FUNC
#ifdef __cplusplus
#define PyMODINIT_FUNC extern "C" __attribute__((visibility("default"))) PyObject*
#else
#define PyMODINIT_FUNC __attribute__((visibility("default"))) PyObject*
#endif
#endif

// ---- Where the builds differ -----------------------------------------------

// io.BytesIO's optional sizes (read, truncate ...): from 3.7 on it takes what
// has __index__ and refuses the rest as "argument should be integer or None";
// before, it takes an int only and refuses the rest as "integer argument
// expected". varnox.tessorn's BytesAsStream takes them as the interpreter's.
#define VARNOX_PY_IO_SIZE_BY_INDEX (PY_VERSION_HEX >= 0x03070000)

// The 3.6 build unpacks slices and adjusts their indices itself: the
// interpreter's PySlice_Unpack and PySlice_AdjustIndices are public from
// 3.6.1 on only.
#define VARNOX_PY_OWN_SLICE_UNPACK (PY_VERSION_HEX < 0x03070000)

// Before 3.12 a str may still be in its legacy (not ready) form and must be
// made ready before its characters are viewed; from 3.12 on every str is.
#define VARNOX_PY_STR_NEEDS_READY (PY_VERSION_HEX < 0x030C0000)

// Whether the str's characters can be viewed as they are.
inline bool str_is_ready(PyObject* str) {
#if VARNOX_PY_STR_NEEDS_READY
  return PyUnicode_IS_READY(str);
#else
  (void)str;
  return true;
#endif
}

// Makes the str ready: 0, or -1 with the interpreter's error pending.
inline int str_make_ready(PyObject* str) {
#if VARNOX_PY_STR_NEEDS_READY
  return PyUnicode_READY(str);
#else
  (void)str;
  return 0;
#endif
}

// The value of an exact int of at most one digit, read from the object
// itself: true with *out set, false for a larger int (which the caller reads
// the long way). 3.12 changed the int's layout and gave it these readers.
inline bool exact_int_compact_value(PyObject* exact_int, int32_t* out) {
#if PY_VERSION_HEX >= 0x030C0000
  PyLongObject* number = reinterpret_cast<PyLongObject*>(exact_int);
  if (!PyUnstable_Long_IsCompact(number)) return false;
  *out = static_cast<int32_t>(PyUnstable_Long_CompactValue(number));
#else
  const Py_ssize_t size = Py_SIZE(exact_int);
  if (size < -1 || size > 1) return false;
  const Py_ssize_t digit = static_cast<Py_ssize_t>(reinterpret_cast<PyLongObject*>(exact_int)->ob_digit[0]);
  *out = static_cast<int32_t>(size * digit);
#endif
  return true;
}

// The interpreter's conversion of an object to a C long long. From 3.10 on it
// takes only what has __index__; before, it also called __int__, so that a
// float converted (truncated, with a DeprecationWarning from 3.8 on). The
// older builds ask for __index__ first, so that every build refuses what the
// newer ones refuse, with their TypeError.
inline long long long_as_long_long(PyObject* value) {
#if PY_VERSION_HEX < 0x030A0000
  if (!PyLong_Check(value)) {
    PyObject* index = PyNumber_Index(value);
    if (!index) return -1;
    const long long number = PyLong_AsLongLong(index);
    Py_DECREF(index);
    return number;
  }
#endif
  return PyLong_AsLongLong(value);
}

// __index__ of the value as an exact int: a new reference, or null with the
// error pending. From 3.10 on PyNumber_Index gives an exact int; before, it
// handed an int subclass back as it is.
inline PyObject* number_index_exact(PyObject* value) {
  PyObject* index = PyNumber_Index(value);
#if PY_VERSION_HEX < 0x030A0000
  if (index && !PyLong_CheckExact(index)) Py_SETREF(index, _PyLong_Copy(reinterpret_cast<PyLongObject*>(index)));
#endif
  return index;
}

// From 3.12 on Py_EnterRecursiveCall, C code calling a Python object and the
// eval loop entered from C count against a fixed C recursion budget of the
// thread (c_recursion_remaining of its thread state: 1500 calls on 3.12, 10000
// on a release build of 3.13 on Linux, less on its debug and sanitizer
// builds). sys.setrecursionlimit does not change it: the recursion limit
// counts Python frames only. Before 3.12 C and Python recursion are one count,
// bounded by the recursion limit; 3.14 measures the C stack itself instead of
// counting and keeps no such budget.
#define VARNOX_PY_C_RECURSION_BUDGET (PY_VERSION_HEX >= 0x030C0000 && PY_VERSION_HEX < 0x030E0000)

// What is left of this thread's C recursion budget (the thread holds the
// interpreter lock); INT_MAX on the builds without one, where only the
// recursion limit bounds C recursion.
inline int c_recursion_budget_left() {
#if VARNOX_PY_C_RECURSION_BUDGET
  return PyThreadState_Get()->c_recursion_remaining;
#else
  return INT_MAX;
#endif
}

// The Flag classes of `enum` from 3.11 on: a boundary rule (KEEP for
// IntFlag) and the class attributes `_flag_mask_`, `_all_bits_`,
// `_iter_member_` and `_numeric_repr_`, and len() of a flag value. Before
// 3.11 IntFlag keeps any integer as it is given and has no len().
#define VARNOX_PY_ENUM_FLAG_BOUNDARY (PY_VERSION_HEX >= 0x030B0000)
