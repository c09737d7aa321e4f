#include "wrapper_type.h"

namespace shapes {

PyTypeObject make_wrapper_type(const WrapperTypeSpec& spec) {
  PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
  type.tp_name = spec.name;
  type.tp_basicsize = spec.basicsize;
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  type.tp_dealloc = spec.value_type ? struct_wrapper_dealloc : object_wrapper_dealloc;
  if (spec.own_repr) type.tp_repr = spec.value_type ? struct_wrapper_repr : object_wrapper_repr;
  type.tp_hash = spec.value_type ? struct_wrapper_hash : object_wrapper_hash;
  type.tp_richcompare = spec.value_type ? struct_wrapper_richcompare : object_wrapper_richcompare;
  type.tp_iter = spec.iter;
  type.tp_iternext = spec.iternext;
  type.tp_as_sequence = spec.sequence;
  type.tp_as_mapping = spec.mapping;
  type.tp_methods = spec.methods;
  type.tp_getset = spec.getset;
  type.tp_base = spec.base;
  type.tp_init = spec.tp_init;
  type.tp_new = spec.tp_new;
  return type;
}

}  // namespace shapes
