// The shape of a generated enumeration: an IntEnum (or IntFlag) class built
// at import from its (name, value) pairs, held by a module-level slot of its
// own, with the type-plumbing entries in its class dictionary; the member of
// a 32-bit value and the strict converter.
//
//   const shapes::EnumShape kSheetTypeShape{"SheetType", "varnox.tabrix", false, kSheetTypeMembers, 7,
//                                           &g_SheetType_class, &SheetType_value_map, SheetType_delegates,
//                                           SheetType_check_init,
//                                           SheetType_methods};
//   PyObject* SheetType_build_enum() { return shapes::build_enum(kSheetTypeShape); }
//
// The slot holds a strong reference of its own: the class stays alive while
// the module initializer (or anyone) lets go of it, and a rebuild replaces it.
//
// The class's `__module__` is the full name of the module that holds it as an
// attribute, so pickle (and anything else that finds a class by its module
// and qualified name) reaches it; members pickle by name and load as the
// same objects in another interpreter.
//
// Values of a flag enumeration are the Int32 that .NET holds. Every 32-bit
// pattern is one value: given signed (-2**31) or unsigned (0x80000000), or
// made by `|`, `&`, `^` and `~`, it is the signed 32-bit integer, so
// `ALL & ~GET_FORMULA` is -2097153 and a value .NET hands back is the same
// member or composite. The IntFlag of CPython 3.11 and later would fold a
// negative pseudo-member into a positive number sized by its highest member
// bit (its boundary rule for KEEP), which is not the pattern .NET holds; the
// class's `_missing_` therefore builds negative pseudo-members itself, named
// as IntFlag names them (the canonical members, then the remaining bits,
// which OR back to the value), its `__len__` counts the bits of the 32-bit
// pattern and its `__iter__` gives the canonical members. The IntFlag before
// 3.11 keeps negative values itself; there the class only turns the unsigned
// form of a pattern into the signed one, and keeps IntFlag from caching the
// unsigned 2**31 of bit 31. Integers that are no 32-bit pattern (2**40,
// -2**31 - 1) stay pseudo-members of their own value and are refused where
// they cross, with the overflow error of the 32-bit conversion.
#pragma once

#include <Python.h>

#include <cstdint>

#include "type_tables.h"

namespace shapes {

struct EnumMemberDef {
  const char* name;
  int32_t value;
};

struct EnumShape {
  const char* name;    // the class name, "SheetType"
  const char* module;  // the full name of the module holding it, "varnox.tabrix"
  bool flag;           // IntFlag rather than IntEnum
  const EnumMemberDef* members;
  int count;
  PyObject** slot;  // the module-level class slot (a strong reference)
  // The class's value-to-member map, kept (a strong reference) when the class
  // is built: the dictionary itself, into which IntFlag also puts the
  // composites it creates later. Null when the class has no plain dict there.
  PyObject** value_map;
  TypeDelegateTable& (*delegates)();
  int (*check_init)();
  PyMethodDef* methods;  // the eight class-dictionary entries, in order
  // The values cross the plumbing delegates as an unsigned byte (out values
  // read as one, the low 8 bits of a member's value passed) instead of 32 bits.
  bool byte_values = false;
};

// Builds the class, keeps it in the slot and installs the castable marker and
// the plumbing entries; a new reference, or NULL with the error pending.
PyObject* build_enum(const EnumShape& shape);
// The member of a value (the class's ValueError for an unknown one): a value
// the kept map holds is answered from it, any other goes through a call of
// the class.
PyObject* enum_from_int(const EnumShape& shape, int32_t value);
// "O&" converter to a 32-bit value: members of the class (or a subclass) only.
int enum_convert_arg(const EnumShape& shape, PyObject* value, void* out);

// The plumbing entries (descriptors of the class dictionary).
PyObject* enum_type_of(const EnumShape& shape);
PyObject* enum_cast_to(const EnumShape& shape, PyObject* value);
PyObject* enum_cast_as(const EnumShape& shape, PyObject* value);
PyObject* enum_is_assignable(const EnumShape& shape, PyObject* value);
PyObject* enum_reinterpret_obj(const EnumShape& shape, PyObject* value);
PyObject* enum_as_uni_enum(const EnumShape& shape, PyObject* member);
PyObject* enum_get_type(const EnumShape& shape, PyObject* member);

template <const EnumShape& S>
PyObject* enum_type_of_entry(PyObject*, PyObject*) {
  return enum_type_of(S);
}
template <const EnumShape& S>
PyObject* enum_cast_to_entry(PyObject*, PyObject* value) {
  return enum_cast_to(S, value);
}
template <const EnumShape& S>
PyObject* enum_cast_as_entry(PyObject*, PyObject* value) {
  return enum_cast_as(S, value);
}
template <const EnumShape& S>
PyObject* enum_is_assignable_entry(PyObject*, PyObject* value) {
  return enum_is_assignable(S, value);
}
template <const EnumShape& S>
PyObject* enum_reinterpret_obj_entry(PyObject*, PyObject* value) {
  return enum_reinterpret_obj(S, value);
}
template <const EnumShape& S>
PyObject* enum_as_uni_enum_entry(PyObject* self, PyObject*) {
  return enum_as_uni_enum(S, self);
}
template <const EnumShape& S>
PyObject* enum_get_type_entry(PyObject* self, PyObject*) {
  return enum_get_type(S, self);
}

}  // namespace shapes

// The eight class-dictionary entries of an enumeration, in their order.
#define VARNOX_ENUM_METHODS(Shape)                                                                  \
  {"_type_of", ::shapes::enum_type_of_entry<Shape>, METH_NOARGS | METH_STATIC, nullptr},            \
      {"_cast_to", ::shapes::enum_cast_to_entry<Shape>, METH_O | METH_STATIC, nullptr},             \
      {"_cast_from", wrapper_cast_from, METH_O, nullptr},                                           \
      {"_reinterpret_obj", ::shapes::enum_reinterpret_obj_entry<Shape>, METH_O | METH_STATIC, nullptr}, \
      {"_as_uni_enum", ::shapes::enum_as_uni_enum_entry<Shape>, METH_NOARGS, nullptr},              \
      {"_cast_as", ::shapes::enum_cast_as_entry<Shape>, METH_O | METH_STATIC, nullptr},             \
      {"_is_assignable", ::shapes::enum_is_assignable_entry<Shape>, METH_O | METH_STATIC, nullptr}, \
      {"get_type", ::shapes::enum_get_type_entry<Shape>, METH_NOARGS, nullptr}
