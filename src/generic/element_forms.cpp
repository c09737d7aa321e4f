#include "element_forms.h"

#include "result_conversion.h"
#include "class_shape.h"
#include "value_kinds.h"

namespace generic {

PyObject* build_element(const ElementBuilder& builder, ElementBuffer& buffer) {
  switch (builder.form) {
    case ElementForm::kHandle:
      return builder.wrap(buffer.handle);
    case ElementForm::kArray:
      return wrap_object_handle(buffer.handle, builder.array_type);
    case ElementForm::kInterface:
      return wrap_returned_interface(buffer.ref, builder.declared);
    case ElementForm::kEnum:
      return builder.from_int(buffer.int32);
    case ElementForm::kInt32:
      return PyLong_FromLong(buffer.int32);
    case ElementForm::kBool:
      return PyBool_FromLong(buffer.byte != 0);
    case ElementForm::kDouble:
      return PyFloat_FromDouble(buffer.number);
    case ElementForm::kFloat:
      return PyFloat_FromDouble(static_cast<double>(buffer.single));
    case ElementForm::kDateTime:
      return shapes::finish_datetime(buffer.datetime);
    case ElementForm::kColor:
      return shapes::finish_color(buffer.color);
    case ElementForm::kObject:
      break;
  }
  if (!buffer.object) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, ".NET gave no Python object for the element");
    return nullptr;
  }
  return buffer.object;
}

void discard_element(const ElementBuilder& builder, ElementBuffer& buffer) {
  switch (builder.form) {
    case ElementForm::kHandle:
      release_handle_keep_error(buffer.handle, builder.value_type);
      break;
    case ElementForm::kArray:
      release_handle_keep_error(buffer.handle, false);
      break;
    case ElementForm::kInterface:
      release_handle_keep_error(buffer.ref.handle, false);
      break;
    case ElementForm::kObject:
      Py_XDECREF(buffer.object);
      break;
    default:
      break;
  }
}

}  // namespace generic
