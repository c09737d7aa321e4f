#include "enum_shape.h"

#include <climits>

#include "class_shape.h"
#include "descriptors.h"
#include "init_errors.h"
#include "interned_names.h"
#include "module_version.h"
#include "sibling_capsules.h"
#include "wrapper_object.h"

namespace shapes {
namespace {

using EnumCastToFn = int32_t (*)(const InteropArg* ref, int32_t* out);
using EnumFromHandleFn = int32_t (*)(uint64_t h, int32_t* out);  // btp_ReInterpretObj, btp_CastAs
using EnumToHandleFn = int32_t (*)(int32_t value, uint64_t* out);  // btp_AsUniEnum, btp_GetType
using EnumIsAssignableFn = int32_t (*)(uint64_t h);

// Slots of the seven-member table.
enum EnumSlot { kTypeOf, kCastTo, kReInterpretObj, kAsUniEnum, kCastAs, kIsAssignable, kGetType };

template <typename Fn>
Fn enum_slot(const EnumShape& shape, EnumSlot slot) {
  return shape.delegates().template slot<Fn>(slot);
}

// The pairs tuple ((name, value), ...) in declaration order.
PyObject* member_pairs(const EnumShape& shape) {
  PyObject* pairs = PyTuple_New(shape.count);
  if (!pairs) return nullptr;
  for (int i = 0; i < shape.count; ++i) {
    PyObject* pair = Py_BuildValue("(Ni)", PyUnicode_FromString(shape.members[i].name), shape.members[i].value);
    if (!pair) {
      Py_DECREF(pairs);
      return nullptr;
    }
    PyTuple_SET_ITEM(pairs, i, pair);
  }
  return pairs;
}

// The member's value as the signed 32 bits it crosses as; false with the
// error for a failed conversion. An IntFlag keeps any integer as a
// pseudo-member, so the 32-bit range is tested here, with the overflow text
// of CPython's conversion to a 32-bit C long.
bool member_value(PyObject* member, int32_t* out) {
  int overflow = 0;
  long long value = PyLong_AsLongLongAndOverflow(member, &overflow);
  if (value == -1 && PyErr_Occurred()) return false;
  if (overflow != 0 || value < INT32_MIN || value > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
    return false;
  }
  *out = static_cast<int32_t>(value);
  return true;
}

PyObject* cast_result(const EnumShape& shape, int32_t answer, int32_t value) {
  if (PyErr_Occurred()) return nullptr;
  if (answer == 0) return failed_cast();
  PyObject* member = enum_from_int(shape, value);
  if (!member) return nullptr;
  PyObject* result = build_cast_result(answer, member);
  Py_DECREF(member);
  return result;
}

}  // namespace

PyObject* build_enum(const EnumShape& shape) {
  PyObject* factory = import_module_attr("enum", shape.flag ? g_names.IntFlag : g_names.IntEnum);
  if (!factory) return nullptr;
  PyObject* pairs = member_pairs(shape);
  if (!pairs) {
    Py_DECREF(factory);
    return nullptr;
  }
  PyObject* cls = PyObject_CallFunction(factory, "sO", shape.name, pairs);
  Py_DECREF(pairs);
  Py_DECREF(factory);
  if (!cls) return nullptr;
  Py_INCREF(cls);
  Py_XSETREF(*shape.slot, cls);  // the slot's own reference
  auto* type = reinterpret_cast<PyTypeObject*>(cls);
  if (!set_castable_marker(type, Py_Ellipsis)) {
    raise_type_init_error(kInitCastableMarker, shape.name);
    Py_DECREF(cls);
    return nullptr;
  }
  for (PyMethodDef* def = shape.methods; def->ml_name; ++def) {
    PyObject* descr = (def->ml_flags & METH_STATIC) ? new_static_method_descr(type, def)
                                                     : new_instance_method_descr(type, def);
    if (!descr || PyObject_SetAttrString(cls, def->ml_name, descr) < 0) {
      Py_XDECREF(descr);
      raise_type_add_error(kInitAddClassMember, shape.name, def->ml_name);
      Py_DECREF(cls);
      return nullptr;
    }
    Py_DECREF(descr);
  }
  return cls;
}

PyObject* enum_from_int(const EnumShape& shape, int32_t value) {
  if (!*shape.slot) {
    PyErr_Format(PyExc_TypeError, "the enumeration %s is not initialized", shape.name);
    return nullptr;
  }
  PyObject* number = PyLong_FromLong(value);
  if (!number) return nullptr;
  PyObject* member = PyObject_CallFunctionObjArgs(*shape.slot, number, nullptr);
  Py_DECREF(number);
  return member;
}

int enum_convert_arg(const EnumShape& shape, PyObject* value, void* out) {
  PyObject* cls = *shape.slot;
  if (cls && PyObject_TypeCheck(value, reinterpret_cast<PyTypeObject*>(cls))) {
    return member_value(value, static_cast<int32_t*>(out)) ? 1 : 0;
  }
  return cannot_build(shape.name, value);
}

PyObject* enum_type_of(const EnumShape& shape) {
  if (shape.check_init()) return nullptr;
  return call_type_of(enum_slot<TypeOfFn>(shape, kTypeOf));
}

PyObject* enum_cast_to(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  InteropArg ref{0, 0};
  if (!get_wrapper_ref_or_none(value, &ref)) return failed_cast();
  int32_t out = 0;
  int32_t answer = enum_slot<EnumCastToFn>(shape, kCastTo)(&ref, &out);
  return cast_result(shape, answer, out);
}

PyObject* enum_cast_as(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  uint64_t handle = 0;
  if (!get_object_handle(value, &handle)) return failed_cast();
  int32_t out = 0;
  int32_t answer = enum_slot<EnumFromHandleFn>(shape, kCastAs)(handle, &out);
  return cast_result(shape, answer, out);
}

PyObject* enum_is_assignable(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  uint64_t handle = 0;
  if (!get_object_handle(value, &handle)) Py_RETURN_FALSE;
  int32_t answer = enum_slot<EnumIsAssignableFn>(shape, kIsAssignable)(handle);
  if (PyErr_Occurred()) return nullptr;
  return PyBool_FromLong(answer != 0);
}

PyObject* enum_reinterpret_obj(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  uint64_t handle = 0;
  if (!reinterpret_source(value, &handle)) return nullptr;
  int32_t out = 0;
  enum_slot<EnumFromHandleFn>(shape, kReInterpretObj)(handle, &out);
  if (PyErr_Occurred()) return nullptr;
  return enum_from_int(shape, out);
}

namespace {

PyObject* handle_of_member(const EnumShape& shape, PyObject* member, EnumSlot slot, HandleBuilderFn build) {
  if (shape.check_init()) return nullptr;
  int32_t value = 0;
  if (!member_value(member, &value)) return nullptr;
  uint64_t out = 0;
  enum_slot<EnumToHandleFn>(shape, slot)(value, &out);
  if (PyErr_Occurred()) {
    release_handle(out, slot == kAsUniEnum);
    return nullptr;
  }
  return build(out);
}

}  // namespace

PyObject* enum_as_uni_enum(const EnumShape& shape, PyObject* member) {
  return handle_of_member(shape, member, kAsUniEnum, build_reflection_enum);
}

PyObject* enum_get_type(const EnumShape& shape, PyObject* member) {
  return handle_of_member(shape, member, kGetType, build_reflection_type);
}

}  // namespace shapes
