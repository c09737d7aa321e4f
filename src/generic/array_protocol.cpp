#include "array_protocol.h"

#include "module_shape.h"

namespace generic {

ElementBuffer element_no_check(const ArrayProtocolShape& shape, uint64_t handle, int32_t index) {
  const TypeDelegateTable& table = shape.delegates();
  ElementBuffer buffer{};
  switch (shape.element.form) {
    case ElementForm::kHandle:
    case ElementForm::kArray:
      buffer.handle = table.slot<uint64_t (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
    case ElementForm::kInterface:
    case ElementForm::kDateTime:
    case ElementForm::kColor:
      table.slot<int32_t (*)(uint64_t, int32_t, void*)>(kSqGetItemNoCheck)(handle, index, &buffer);
      break;
    case ElementForm::kEnum:
    case ElementForm::kInt32:
      buffer.int32 = table.slot<int32_t (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
    case ElementForm::kBool:
      buffer.byte = table.slot<uint8_t (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
    case ElementForm::kDouble:
      buffer.number = table.slot<double (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
    case ElementForm::kFloat:
      buffer.single = table.slot<float (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
    case ElementForm::kObject:
      buffer.object = table.slot<PyObject* (*)(uint64_t, int32_t)>(kSqGetItemNoCheck)(handle, index);
      break;
  }
  return buffer;
}

PyTypeObject array_wrapper_type(const char* name, newfunc tp_new, PyMethodDef* methods, PyGetSetDef* getset,
                                PySequenceMethods* sequence, PyMappingMethods* mapping, getiterfunc iter) {
  // No text conversion of its own: repr() and str() give the interpreter's
  // default object text with the array type's full name, as `_ArrayWrapper`.
  PyTypeObject type = shapes::make_wrapper_type({name, false, &ArrayWrapper_Type, tp_new, wrapper_init_forbidden,
                                                 methods, getset, iter, sequence, mapping, nullptr,
                                                 /*own_repr=*/false});
  return type;
}

}  // namespace generic
