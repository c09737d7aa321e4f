#include "enum_shape.h"

#include <bitset>
#include <climits>
#include <cstdint>

#include "class_shape.h"
#include "descriptors.h"
#include "init_errors.h"
#include "interned_names.h"
#include "module_version.h"
#include "py_ref.h"
#include "python_compat.h"
#include "sibling_capsules.h"
#include "wrapper_object.h"

namespace shapes {
namespace {

// The value-to-member map of an enumeration class: a new reference, or null
// with the error pending. Its name is interned on first use.
PyObject* value_map_of(PyObject* cls) {
  static PyObject* name = nullptr;
  if (!name && !(name = PyUnicode_InternFromString("_value2member_map_"))) return nullptr;
  return PyObject_GetAttr(cls, name);
}

// The plumbing delegates over a value of type V (int32_t, or uint8_t for a
// byte enumeration).
template <typename V>
using EnumCastToFn = int32_t (*)(const InteropArg* ref, V* out);
template <typename V>
using EnumFromHandleFn = int32_t (*)(uint64_t h, V* out);  // btp_ReInterpretObj, btp_CastAs
template <typename V>
using EnumToHandleFn = int32_t (*)(V value, uint64_t* out);  // btp_AsUniEnum, btp_GetType

// Slots of the seven-member table.
enum EnumSlot { kTypeOf, kCastTo, kReInterpretObj, kAsUniEnum, kCastAs, kIsAssignable, kGetType };

template <typename Fn>
NetDelegate<Fn> enum_slot(const EnumShape& shape, EnumSlot slot) {
  return shape.delegates().template slot<Fn>(slot);
}

// Calls a delegate that fills a value of the enumeration's width (its last
// argument) and gives the answer, with the value widened into *value (a byte
// without sign).
template <template <typename> class Fn, typename... Args>
int32_t call_filling_value(const EnumShape& shape, EnumSlot slot, int32_t* value, Args... args) {
  if (shape.byte_values) {
    uint8_t out = 0;
    const int32_t answer = enum_slot<Fn<uint8_t>>(shape, slot)(args..., &out);
    *value = out;
    return answer;
  }
  return enum_slot<Fn<int32_t>>(shape, slot)(args..., value);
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
// error for a failed conversion. A flag class holds every 32-bit pattern as
// its signed value but keeps any other integer as a pseudo-member of its
// own, so the 32-bit range is tested here, with the overflow text of
// CPython's conversion to a 32-bit C long.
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

// Flag values as the Int32 .NET holds (see enum_shape.h).

// super(type, object): IntFlag's own members for the class's; a new reference.
PyObject* parent_of(PyObject* type, PyObject* object) {
  return PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(&PySuper_Type), type, object, nullptr);
}

// IntFlag's own `_missing_` for `value`: super(cls, cls)._missing_(value).
PyObject* inherited_missing(PyObject* cls, PyObject* value) {
  PyRef parent(parent_of(cls, cls));
  if (!parent) return nullptr;
  return PyObject_CallMethod(parent.get(), "_missing_", "O", value);
}

// The IntFlag of 3.11 and later folds a negative value into a positive number
// sized by its highest member bit (its boundary rule for KEEP), which is not
// the pattern .NET holds: the class builds negative pseudo-members itself,
// lists their canonical members, and counts their bits in the 32-bit
// pattern. These build on the Flag structures of those versions
// (`_flag_mask_` or `_singles_mask_`, `_iter_member_`, `_numeric_repr_`).
#if VARNOX_PY_ENUM_FLAG_BOUNDARY

// The bits of the class's single-bit (canonical) members: a new reference.
// It is never negative: no single bit is negative. Later releases keep them
// in `_singles_mask_` (3.12, and 3.11 from its later patch releases on) and
// put the bits of every other member into `_flag_mask_` (all of them for a
// member of value -1); the earlier ones keep only them in `_flag_mask_`.
PyObject* canonical_bits(PyObject* cls) {
  PyObject* mask = PyObject_GetAttrString(cls, "_singles_mask_");
  if (mask || !PyErr_ExceptionMatches(PyExc_AttributeError)) return mask;
  PyErr_Clear();
  return PyObject_GetAttrString(cls, "_flag_mask_");
}

// The canonical members whose bits `number` holds, in IntFlag's order: a new
// list reference. `mask` is the class's canonical_bits.
PyObject* canonical_members(PyObject* cls, PyObject* mask, PyObject* number) {
  PyRef known(PyNumber_And(number, mask));
  if (!known) return nullptr;
  PyRef members(PyObject_CallMethod(cls, "_iter_member_", "O", known.get()));
  return members ? PySequence_List(members.get()) : nullptr;
}

// The name IntFlag gives a pseudo-member: its canonical members joined by
// "|", then the bits no canonical member covers; None without members.
PyObject* pseudo_member_name(PyObject* cls, PyObject* number) {
  PyRef mask(canonical_bits(cls));
  PyRef members(mask ? canonical_members(cls, mask.get(), number) : nullptr);
  if (!members) return nullptr;
  if (PyList_GET_SIZE(members.get()) == 0) Py_RETURN_NONE;
  PyRef names(PyList_New(0));
  if (!names) return nullptr;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(members.get()); ++i) {
    PyRef name(PyObject_GetAttrString(PyList_GET_ITEM(members.get(), i), "_name_"));
    if (!name || PyList_Append(names.get(), name.get()) < 0) return nullptr;
  }
  PyRef bar(PyUnicode_FromString("|"));
  PyRef joined(bar ? PyUnicode_Join(bar.get(), names.get()) : nullptr);
  PyRef inverted(PyNumber_Invert(mask.get()));
  PyRef rest(inverted ? PyNumber_And(number, inverted.get()) : nullptr);
  if (!joined || !rest) return nullptr;
  PyRef shown(PyObject_CallMethod(cls, "_numeric_repr_", "O", rest.get()));
  if (!shown) return nullptr;
  return PyUnicode_FromFormat("%U|%S", joined.get(), shown.get());
}

// The member of a negative value: a member of that value, else a new
// pseudo-member holding the value itself (not cached: it has bits no member
// covers, as IntFlag caches only values made of members).
PyObject* signed_flag_member(PyObject* cls, PyObject* number) {
  PyRef map(value_map_of(cls));
  if (!map) return nullptr;
  PyObject* existing = PyDict_GetItemWithError(map.get(), number);  // borrowed
  if (existing) {
    Py_INCREF(existing);
    return existing;
  }
  if (PyErr_Occurred()) return nullptr;
  PyRef args(PyTuple_Pack(1, number));
  if (!args) return nullptr;
  PyRef member(PyLong_Type.tp_new(reinterpret_cast<PyTypeObject*>(cls), args.get(), nullptr));
  if (!member || PyObject_SetAttrString(member.get(), "_value_", number) < 0) return nullptr;
  PyRef name(pseudo_member_name(cls, number));
  if (!name || PyObject_SetAttrString(member.get(), "_name_", name.get()) < 0) return nullptr;
  return member.release();
}

// The value of a flag as a signed 64-bit number: true when it is a negative
// 32-bit pattern; false otherwise or with an error pending.
bool negative_pattern(PyObject* self, long long* number) {
  int overflow = 0;
  *number = PyLong_AsLongLongAndOverflow(self, &overflow);
  return overflow == 0 && *number >= INT32_MIN && *number < 0;
}

// len() of a flag value: the number of bits set in its 32-bit pattern.
// IntFlag counts the bits of the magnitude, which for a negative value is
// not its pattern (it would give 1 for ALL); other values keep IntFlag's
// count.
PyObject* int32_flag_len(PyObject* self, PyObject*) {
  long long number = 0;
  if (negative_pattern(self, &number)) {
    return PyLong_FromSize_t(std::bitset<32>(static_cast<uint32_t>(number)).count());
  }
  if (PyErr_Occurred()) return nullptr;
  PyRef parent(parent_of(reinterpret_cast<PyObject*>(Py_TYPE(self)), self));
  if (!parent) return nullptr;
  return PyObject_CallMethod(parent.get(), "__len__", nullptr);
}

// Iteration of a flag value: the canonical members of a negative value, in
// IntFlag's order (IntFlag would iterate the bits of a negative number, which
// it refuses from 3.12 on); other values iterate as IntFlag iterates them.
PyObject* int32_flag_iter(PyObject* self, PyObject*) {
  long long number = 0;
  PyObject* cls = reinterpret_cast<PyObject*>(Py_TYPE(self));
  if (negative_pattern(self, &number)) {
    PyRef mask(canonical_bits(cls));
    PyRef members(mask ? canonical_members(cls, mask.get(), self) : nullptr);
    return members ? PyObject_GetIter(members.get()) : nullptr;
  }
  if (PyErr_Occurred()) return nullptr;
  PyRef parent(parent_of(cls, self));
  if (!parent) return nullptr;
  return PyObject_CallMethod(parent.get(), "__iter__", nullptr);
}

// The member of a non-negative value: IntFlag's own.
PyObject* unsigned_flag_member(PyObject* cls, PyObject* value) { return inherited_missing(cls, value); }

#else

// The IntFlag before 3.11 keeps negative values as they are given and names
// them itself, but with a new value it also makes a pseudo-member of each
// bit no member covers, and keeps it in the class's map. Bit 31 would be
// kept as the unsigned 2**31, which a later AccessCacheOptions(0x80000000)
// would find there before `_missing_` is asked: that pseudo-member is taken
// out of the map again (no member has the value, as every member holds a
// signed 32-bit value). The member made is handed on, or null as it came.
PyObject* without_unsigned_bit_31(PyObject* cls, PyObject* member) {
  if (!member) return nullptr;
  PyRef owned(member);
  PyRef map(value_map_of(cls));
  PyRef bit(PyLong_FromUnsignedLong(0x80000000UL));
  if (!map || !bit) return nullptr;
  if (PyDict_Check(map.get()) && PyDict_DelItem(map.get(), bit.get()) < 0) {
    if (!PyErr_ExceptionMatches(PyExc_KeyError)) return nullptr;
    PyErr_Clear();
  }
  return owned.release();
}

// The member of a negative value, and of a non-negative one: IntFlag's own.
PyObject* signed_flag_member(PyObject* cls, PyObject* number) {
  return without_unsigned_bit_31(cls, inherited_missing(cls, number));
}
PyObject* unsigned_flag_member(PyObject* cls, PyObject* value) {
  return without_unsigned_bit_31(cls, inherited_missing(cls, value));
}

#endif

// `_missing_` of a flag enumeration: a 32-bit pattern above INT32_MAX is the
// negative value of the same bits; negative values keep their sign; the
// others (non-negative values, what is not an int) follow IntFlag's rule.
PyObject* int32_flag_missing(PyObject* cls, PyObject* value) {
  if (!PyLong_Check(value)) return inherited_missing(cls, value);
  int overflow = 0;
  long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
  if (number == -1 && PyErr_Occurred()) return nullptr;
  if (overflow == 0 && number > INT32_MAX && number <= static_cast<long long>(UINT32_MAX)) {
    PyRef as_signed(PyLong_FromLongLong(number - (1LL << 32)));
    if (!as_signed) return nullptr;
    return signed_flag_member(cls, as_signed.get());
  }
  if (overflow < 0 || (overflow == 0 && number < 0)) {
    PyRef exact(number_index_exact(value));  // an int subclass's value as a plain int
    if (!exact) return nullptr;
    return signed_flag_member(cls, exact.get());
  }
  return unsigned_flag_member(cls, value);
}

PyMethodDef kInt32FlagEntries[] = {
    {"_missing_", int32_flag_missing, METH_O | METH_CLASS, nullptr},
#if VARNOX_PY_ENUM_FLAG_BOUNDARY
    {"__len__", int32_flag_len, METH_NOARGS, nullptr},
    {"__iter__", int32_flag_iter, METH_NOARGS, nullptr},
#endif
};

// Puts the entries into the class; false with the -1020 error raised.
bool install_int32_flag_values(const EnumShape& shape, PyObject* cls) {
  auto* type = reinterpret_cast<PyTypeObject*>(cls);
  for (PyMethodDef& def : kInt32FlagEntries) {
    PyRef entry((def.ml_flags & METH_CLASS) ? PyDescr_NewClassMethod(type, &def) : PyDescr_NewMethod(type, &def));
    if (!entry || PyObject_SetAttrString(cls, def.ml_name, entry.get()) < 0) {
      raise_type_add_error(kInitAddClassMember, shape.name, def.ml_name);
      return false;
    }
  }
  return true;
}

// IntEnum(name, pairs, module=...) or IntFlag(...). Without the module the
// functional API takes the module of its calling frame, which during import
// is the import machinery's.
PyObject* create_class(const EnumShape& shape) {
  PyRef factory(import_module_attr("enum", shape.flag ? g_names.IntFlag : g_names.IntEnum));
  if (!factory) return nullptr;
  PyRef pairs(member_pairs(shape));
  if (!pairs) return nullptr;
  PyRef args(Py_BuildValue("(sO)", shape.name, pairs.get()));
  PyRef keywords(Py_BuildValue("{ss}", "module", shape.module));
  if (!args || !keywords) return nullptr;
  return PyObject_Call(factory.get(), args.get(), keywords.get());
}

// Keeps the value-to-member map of a newly built class in the shape, so that
// a value turns into its member without an attribute lookup on the class
// (on 3.11 the enumeration metaclass makes that lookup a Python-level call).
// The map is the class's own dictionary object: members IntFlag creates
// later go into it and are found there too. A class without a plain dict
// there (or whose lookup fails) keeps none and answers every value through a
// call.
void keep_value_map(const EnumShape& shape, PyObject* cls) {
  PyObject* map = value_map_of(cls);
  if (!map) PyErr_Clear();
  if (map && !PyDict_CheckExact(map)) Py_CLEAR(map);
  Py_XSETREF(*shape.value_map, map);
}

PyObject* cast_result(const EnumShape& shape, int32_t answer, int32_t value) {
  if (PyErr_Occurred()) return nullptr;
  if (answer == 0) return failed_cast();
  return successful_cast(answer, enum_from_int(shape, value));
}

}  // namespace

PyObject* build_enum(const EnumShape& shape) {
  PyRef cls(create_class(shape));
  if (!cls) return nullptr;
  Py_INCREF(cls.get());
  Py_XSETREF(*shape.slot, cls.get());  // the slot's own reference
  keep_value_map(shape, cls.get());
  if (shape.flag && !install_int32_flag_values(shape, cls.get())) return nullptr;
  auto* type = reinterpret_cast<PyTypeObject*>(cls.get());
  if (!set_castable_marker(type, Py_Ellipsis)) {
    raise_type_init_error(kInitCastableMarker, shape.name);
    return nullptr;
  }
  for (PyMethodDef* def = shape.methods; def->ml_name; ++def) {
    PyRef descr((def->ml_flags & METH_STATIC) ? new_static_method_descr(type, def)
                                               : new_instance_method_descr(type, def));
    if (!descr || PyObject_SetAttrString(cls.get(), def->ml_name, descr.get()) < 0) {
      raise_type_add_error(kInitAddClassMember, shape.name, def->ml_name);
      return nullptr;
    }
  }
  return cls.release();
}

PyObject* enum_from_int(const EnumShape& shape, int32_t value) {
  if (!*shape.slot) {
    PyErr_Format(PyExc_TypeError, "the enumeration %s is not initialized", shape.name);
    return nullptr;
  }
  PyRef number(PyLong_FromLong(value));
  if (!number) return nullptr;
  if (shape.count == 0) {
    // No value is a member of an enumeration without members: the class's
    // ValueError, which the interpreters from 3.13 on no longer give (they
    // take a call of such a class for the making of a new one and refuse
    // it with TypeError).
    PyErr_Format(PyExc_ValueError, "%R is not a valid %s", number.get(), shape.name);
    return nullptr;
  }
  // The class's own value-to-member map answers first, as calling the class
  // would; only a value it does not hold goes through the call (aliases,
  // composites and refusals are the enumeration machinery's).
  if (PyObject* map = *shape.value_map) {
    PyObject* member = PyDict_GetItemWithError(map, number.get());  // borrowed
    if (member) {
      Py_INCREF(member);
      return member;
    }
    if (PyErr_Occurred()) return nullptr;
  }
  return PyObject_CallOneArg(*shape.slot, number.get());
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
  const int32_t answer = call_filling_value<EnumCastToFn>(shape, kCastTo, &out, &ref);
  return cast_result(shape, answer, out);
}

PyObject* enum_cast_as(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  uint64_t handle = 0;
  if (!get_object_handle(value, &handle)) return failed_cast();
  int32_t out = 0;
  const int32_t answer = call_filling_value<EnumFromHandleFn>(shape, kCastAs, &out, handle);
  return cast_result(shape, answer, out);
}

PyObject* enum_is_assignable(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  return assignable_by_handle(enum_slot<IsAssignableHandleFn>(shape, kIsAssignable), value);
}

PyObject* enum_reinterpret_obj(const EnumShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  uint64_t handle = 0;
  if (!reinterpret_source(value, &handle)) return nullptr;
  int32_t out = 0;
  call_filling_value<EnumFromHandleFn>(shape, kReInterpretObj, &out, handle);
  if (PyErr_Occurred()) return nullptr;
  return enum_from_int(shape, out);
}

namespace {

PyObject* handle_of_member(const EnumShape& shape, PyObject* member, EnumSlot slot, HandleBuilderFn build) {
  if (shape.check_init()) return nullptr;
  int32_t value = 0;
  if (!member_value(member, &value)) return nullptr;
  uint64_t out = 0;
  if (shape.byte_values) {
    // The member's value read without sign, its low 8 bits passed.
    enum_slot<EnumToHandleFn<uint8_t>>(shape, slot)(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu), &out);
  } else {
    enum_slot<EnumToHandleFn<int32_t>>(shape, slot)(value, &out);
  }
  if (PyErr_Occurred()) {
    release_handle_keep_error(out, slot == kAsUniEnum);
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
