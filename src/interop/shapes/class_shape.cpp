#include "class_shape.h"

#include "error_bridge.h"
#include "list_protocol_support.h"
#include "python_compat.h"
#include "sibling_capsules.h"
#include "wrapper_object.h"
#include "result_conversion.h"

namespace shapes {
namespace {

template <typename Fn>
NetDelegate<Fn> btp_slot(const ClassShape& shape, int offset) {
  return shape.delegates().template slot<Fn>(static_cast<std::size_t>(shape.btp + offset));
}

// Slot offsets from btp_TypeOf: interfaces have no btp_ReInterpretObj.
int cast_as_offset(const ClassShape& shape) { return shape.form == WrapperForm::kInterface ? 2 : 3; }
int is_assignable_offset(const ClassShape& shape) { return shape.form == WrapperForm::kInterface ? 3 : 4; }

bool takes_records(const ClassShape& shape) { return shape.form != WrapperForm::kClass; }

// The outcome of a converter's assignability delegate: -1 when the error it
// left ends the conversion; else 1 for assignable, 0 for not (an error the
// class replaces with its own TypeError counts as not assignable).
int assignability_outcome(const ClassShape& shape, int32_t answer) {
  if (!PyErr_Occurred()) return answer != 0;
  if (!shape.replaces_assignability_error) return -1;
  PyErr_Clear();
  return 0;
}

}  // namespace

int cannot_build(const char* name, PyObject* value) {
  PyErr_Format(PyExc_TypeError, "can't build %s value from '%s'", name, Py_TYPE(value)->tp_name);
  return 0;
}

int store_constructed(PyObject* self, uint64_t handle, bool value_type) {
  if (PyErr_Occurred()) {
    release_handle_keep_error(handle, value_type);
    return -1;
  }
  uint64_t old = wrapper_handle(self);
  set_wrapper_handle(self, handle);
  if (old != handle) {
    release_handle_keep_error(old, value_type);
    if (PyErr_Occurred()) return -1;
  }
  return 0;
}

int convert_class_arg_general(const ClassShape& shape, PyObject* value, void* out) {
  auto* handle = static_cast<uint64_t*>(out);
  if (value == Py_None) {
    *handle = 0;
    return 1;
  }
  if (PyObject_TypeCheck(value, shape.type)) {
    *handle = wrapper_handle(value);
    return 1;
  }
  uint64_t other = 0;
  if (get_object_handle(value, &other)) {
    if (shape.check_init()) return 0;
    const int assignable =
        assignability_outcome(shape, btp_slot<IsAssignableHandleFn>(shape, is_assignable_offset(shape))(other));
    if (assignable < 0) return 0;
    if (assignable) {
      *handle = other;
      return 1;
    }
  }
  return cannot_build(shape.name, value);
}

namespace {

// The assignability path of the interface and value-type converters.
int convert_record_arg(const ClassShape& shape, PyObject* value, InteropArg* arg) {
  InteropArg ref{0, 0};
  if (get_wrapper_ref(value, &ref)) {
    if (shape.check_init()) return 0;
    const int assignable =
        assignability_outcome(shape, btp_slot<IsAssignableRefFn>(shape, is_assignable_offset(shape))(&ref));
    if (assignable < 0) return 0;
    if (assignable) {
      *arg = ref;
      return 1;
    }
  }
  return cannot_build(shape.name, value);
}

}  // namespace

int convert_interface_arg(const ClassShape& shape, PyObject* value, void* out) {
  auto* arg = static_cast<InteropArg*>(out);
  if (value == Py_None) {
    *arg = InteropArg{kReferenceWrapper, 0};
    return 1;
  }
  if (Py_TYPE(value) == shape.type) {
    *arg = InteropArg{kReferenceWrapper, wrapper_handle(value)};
    return 1;
  }
  int32_t kind = 0;
  if (get_builtin_wrapper_kind(value, &kind) && has_additional_interface(value, shape.type)) {
    *arg = InteropArg{kind, wrapper_handle(value)};
    return 1;
  }
  return convert_record_arg(shape, value, arg);
}

int convert_value_arg(const ClassShape& shape, PyObject* value, void* out) {
  auto* arg = static_cast<InteropArg*>(out);
  if (Py_TYPE(value) == shape.type) {
    *arg = InteropArg{kValueWrapper, wrapper_handle(value)};
    return 1;
  }
  return convert_record_arg(shape, value, arg);
}

PyObject* plumbing_type_of(const ClassShape& shape) {
  if (shape.check_init()) return nullptr;
  return call_type_of(btp_slot<TypeOfFn>(shape, 0));
}

PyObject* plumbing_cast_to(const ClassShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  return cast_by_record(btp_slot<CastToFn>(shape, 1), shape.type, value, /*none_is_null=*/true);
}

PyObject* plumbing_cast_as(const ClassShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  if (takes_records(shape)) {
    return cast_by_record(btp_slot<CastAsRefFn>(shape, cast_as_offset(shape)), shape.type, value,
                          /*none_is_null=*/false);
  }
  return cast_by_handle(btp_slot<CastAsHandleFn>(shape, cast_as_offset(shape)), shape.type, value);
}

PyObject* plumbing_is_assignable(const ClassShape& shape, PyObject* value) {
  if (shape.check_init()) return nullptr;
  if (takes_records(shape)) {
    return assignable_by_record(btp_slot<IsAssignableRefFn>(shape, is_assignable_offset(shape)), value);
  }
  return assignable_by_handle(btp_slot<IsAssignableHandleFn>(shape, is_assignable_offset(shape)), value);
}

PyObject* plumbing_reinterpret_obj(const ClassShape& shape, PyObject* value) {
  if (shape.form == WrapperForm::kInterface) return refuse_reinterpret(shape.type, value);
  if (shape.check_init()) return nullptr;
  return reinterpret_as(btp_slot<ReInterpretFn>(shape, 2), shape.type, value, shape.form == WrapperForm::kValue);
}

namespace {

// A status of btp_SqGetItem other than 0, or 0 with an error pending.
PyObject* indexer_failure(int32_t status) {
  if (status == 2 && !PyErr_Occurred()) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
    return nullptr;
  }
  list_support::raise_unexpected_status(status);
  return nullptr;
}

}  // namespace

PyObject* indexer_item(const ClassShape& shape, PyObject* self, Py_ssize_t index, PyObject* (*wrap)(uint64_t)) {
  if (!list_support::check_int32_index(index)) return nullptr;
  uint64_t element = 0;
  int32_t status = btp_slot<SqGetItemFn>(shape, -1)(wrapper_handle(self), static_cast<int32_t>(index), &element);
  if (status == 0 && !PyErr_Occurred()) return wrap(element);
  release_handle_keep_error(element, false);  // an element handle beside an error is not kept
  return indexer_failure(status);
}

PyObject* indexer_object_item(const ClassShape& shape, PyObject* self, Py_ssize_t index) {
  if (!list_support::check_int32_index(index)) return nullptr;
  PyObject* element = nullptr;
  int32_t status =
      btp_slot<SqGetItemObjectFn>(shape, -1)(wrapper_handle(self), static_cast<int32_t>(index), &element);
  if (status == 0 && !PyErr_Occurred()) return element ? element : Py_NewRef(Py_None);
  Py_XDECREF(element);
  return indexer_failure(status);
}

int refuse_delete(PyObject* self, const char* property) {
  PyErr_Format(PyExc_TypeError, "cannot delete the property '%s' of '%.100s' objects", property,
               Py_TYPE(self)->tp_name);
  return -1;
}

}  // namespace shapes
