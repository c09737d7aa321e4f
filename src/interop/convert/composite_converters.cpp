#include "composite_converters.h"

#include <datetime.h>

#include <cstring>

#include "interned_names.h"
#include "interop_status.h"
#include "interop_types.h"
#include "module_version.h"
#include "python_compat.h"
#include "scalar_converters.h"
#include "siapi_tables.h"
#include "value_callbacks.h"
#include "wrapper_object.h"

namespace {

uint64_t object_payload(PyObject* value) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)); }

void set_arg(InteropArg* arg, int32_t kind, uint64_t payload) {
  arg->kind = kind;
  arg->payload = payload;
}

// 1 when `value` is an instance of module.name, 0 when not, -1 with the
// import's or the instance test's error.
int is_instance_of(PyObject* value, const char* module, PyObject* name) {
  PyObject* cls = import_module_attr(module, name);
  if (!cls) return -1;
  const int result = PyObject_IsInstance(value, cls);
  Py_DECREF(cls);
  return result;
}

bool is_bytes_like(PyObject* value) {
  const bool candidate = PyBytes_Check(value) || PyByteArray_Check(value) || PyMemoryView_Check(value);
  return candidate && (!PyMemoryView_Check(value) || Py_IS_TYPE(value, &PyMemoryView_Type)) &&
         PyObject_CheckBuffer(value);
}

// The variant kind of a value that is no wrapper, in the order the .NET side
// expects them tested; -1 with an error pending; kVariantObject when the
// value must be a wrapper to be accepted.
int32_t classify_plain_value(PyObject* value) {
  if (value == Py_None) return kVariantNone;
  if (PyBool_Check(value)) return kVariantBool;
  const int is_integer = is_integer_value(value);
  if (is_integer < 0) return -1;
  if (is_integer) return kVariantInt;
  if (PyFloat_Check(value)) return kVariantFloat;

  struct ImportedTest {
    const char* module;
    PyObject* name;
    int32_t kind;
  };
  const ImportedTest imported[] = {
      {"decimal", g_names.DecimalTuple, kVariantDecimalTuple},
      {"decimal", g_names.Decimal, kVariantDecimal},
      {"uuid", g_names.UUID, kVariantUuid},
  };
  for (const ImportedTest& test : imported) {
    const int matches = is_instance_of(value, test.module, test.name);
    if (matches < 0) return -1;
    if (matches) return test.kind;
  }

  const PyDateTime_CAPI* api = static_cast<const PyDateTime_CAPI*>(PyCapsule_Import(PyDateTime_CAPSULE_NAME, 0));
  if (!api) return -1;
  if (PyObject_TypeCheck(value, api->DeltaType)) return kVariantTimeDelta;
  if (PyObject_TypeCheck(value, api->DateTimeType)) return kVariantDateTime;
  if (PyObject_TypeCheck(value, api->DateType)) return kVariantDate;
  if (PyObject_TypeCheck(value, api->TimeType)) return kVariantTime;

  if (PyUnicode_Check(value)) return kVariantStr;
  if (is_bytes_like(value)) return kVariantBytes;
  if (PyList_CheckExact(value)) return kVariantList;
  if (PyTuple_CheckExact(value)) return kVariantTuple;
  return kVariantObject;
}

// A wrapper that is not of the interop type itself: accepted when the type's
// status is ready and the .NET class takes the object.
// 1 accepted, 0 refused (no error), -1 error pending.
int accept_wrapper(const InteropArg& ref, int (*check_init)(), siapi::IsAssignableFn (*is_assignable)()) {
  if (check_init()) return -1;
  const int32_t assignable = is_assignable()(&ref);
  if (PyErr_Occurred()) return -1;
  return assignable ? 1 : 0;
}

// The shape shared by the collection and enumerator converters: None, the
// interop type itself, a wrapper naming it among its additional interfaces,
// any other wrapper the .NET class accepts, or a Python object that .NET
// drives through the static callbacks.
struct InterfaceArgRule {
  PyTypeObject* interop_type;
  int (*check_init)();
  siapi::IsAssignableFn (*is_assignable)();
  bool (*drivable)(PyObject* value);
  const char* refusal;
};

int convert_interface_arg(PyObject* value, InteropArg* arg, const InterfaceArgRule& rule) {
  if (value == Py_None) {
    set_arg(arg, kArgReference, 0);
    return 1;
  }
  if (Py_IS_TYPE(value, rule.interop_type)) {
    set_arg(arg, kArgReference, wrapper_handle(value));
    return 1;
  }
  int32_t kind = 0;
  if (get_builtin_wrapper_kind(value, &kind) && has_additional_interface(value, rule.interop_type)) {
    set_arg(arg, kind, wrapper_handle(value));
    return 1;
  }
  InteropArg ref{kArgReference, 0};
  if (get_wrapper_ref(value, &ref)) {
    const int accepted = accept_wrapper(ref, rule.check_init, rule.is_assignable);
    if (accepted < 0) return 0;
    if (accepted) {
      *arg = ref;
      return 1;
    }
  } else if (rule.drivable(value)) {
    set_arg(arg, kArgPyObject, object_payload(value));
    return 1;
  }
  PyErr_Format(PyExc_TypeError, rule.refusal, Py_TYPE(value)->tp_name);
  return 0;
}

bool has_length(PyObject* value) {
  PyTypeObject* type = Py_TYPE(value);
  return (type->tp_as_sequence && type->tp_as_sequence->sq_length) ||
         (type->tp_as_mapping && type->tp_as_mapping->mp_length);
}

bool is_drivable_collection(PyObject* value) { return has_length(value) && is_iterable_or_sequence(value); }
bool is_drivable_iterator(PyObject* value) { return PyIter_Check(value) != 0; }

siapi::IsAssignableFn collection_is_assignable() { return SiApiCntCollection_delegates().btp_IsAssignable; }
siapi::IsAssignableFn enumerator_is_assignable() { return SiApiEnumerator_delegates().btp_IsAssignable; }

siapi::IsAssignableFn array_list_is_assignable() { return SiApiArrayList_delegates().btp_IsAssignable; }
siapi::IsAssignableFn stream_is_assignable() { return SiApiStream_delegates().btp_IsAssignable; }

}  // namespace

int convert_variant_arg(PyObject* value, void* out) {
  InteropArg* arg = static_cast<InteropArg*>(out);
  const int32_t kind = classify_plain_value(value);
  if (kind < 0) return 0;
  if (kind != kVariantObject) {
    set_arg(arg, kind, object_payload(value));
    return 1;
  }
  int32_t wrapper_kind = 0;
  if ((get_builtin_wrapper_kind(value, &wrapper_kind) || get_wrapper_kind(value, &wrapper_kind)) &&
      wrapper_handle(value) != 0) {
    set_arg(arg, wrapper_kind + 1, wrapper_handle(value));
    return 1;
  }
  PyErr_SetString(PyExc_TypeError, "unknown variant type");
  return 0;
}

int convert_list_arg(PyObject* value, void* out) {
  static const InterfaceArgRule rule{&IColWrapper_Type, IColWrapper_check_init, collection_is_assignable,
                                     is_drivable_collection, "can't build List value from '%s'"};
  return convert_interface_arg(value, static_cast<InteropArg*>(out), rule);
}

int convert_enumerator_arg(PyObject* value, void* out) {
  static const InterfaceArgRule rule{&IterWrapper_Type, IterWrapper_check_init, enumerator_is_assignable,
                                     is_drivable_iterator, "can't build IEnumerator value from '%s'"};
  return convert_interface_arg(value, static_cast<InteropArg*>(out), rule);
}

int convert_array_list_arg(PyObject* value, void* out) {
  InteropArg* arg = static_cast<InteropArg*>(out);
  if (value == Py_None) {
    set_arg(arg, kArgReference, 0);
    return 1;
  }
  if (PyObject_TypeCheck(value, &ArrListWrapper_Type)) {
    set_arg(arg, kArgReference, wrapper_handle(value));
    return 1;
  }
  InteropArg ref{kArgReference, 0};
  if (get_object_handle(value, &ref.payload)) {
    const int accepted = accept_wrapper(ref, ArrListWrapper_check_init, array_list_is_assignable);
    if (accepted < 0) return 0;
    if (accepted) {
      *arg = ref;
      return 1;
    }
  } else if (PyList_Check(value)) {
    set_arg(arg, kArgPyObject, object_payload(value));
    return 1;
  } else if (PySequence_Check(value) && Py_TYPE(value)->tp_as_sequence->sq_length) {
    set_arg(arg, kArgPySequence, object_payload(value));
    return 1;
  }
  PyErr_Format(PyExc_TypeError, "can't build ArrayList value from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

int convert_stream_arg(PyObject* value, void* out) {
  InteropArg* arg = static_cast<InteropArg*>(out);
  if (value == Py_None) {
    set_arg(arg, kArgReference, 0);
    return 1;
  }
  if (PyObject_TypeCheck(value, &StreamWrapper_Type)) {
    set_arg(arg, kArgReference, wrapper_handle(value));
    return 1;
  }
  InteropArg ref{kArgReference, 0};
  if (get_object_handle(value, &ref.payload)) {
    const int accepted = accept_wrapper(ref, StreamWrapper_check_init, stream_is_assignable);
    if (accepted < 0) return 0;
    if (accepted) {
      *arg = ref;
      return 1;
    }
  } else {
    // File objects .NET can drive, each class imported when it is tested.
    const struct {
      const char* module;
      PyObject* name;
    } file_classes[] = {{"io", g_names.RawIOBase}, {"io", g_names.BufferedIOBase},
                        {"varnox.tessorn", g_names.BytesAsStream}};
    for (const auto& file_class : file_classes) {
      const int matches = is_instance_of(value, file_class.module, file_class.name);
      if (matches < 0) return 0;
      if (matches) {
        set_arg(arg, kArgPyObject, object_payload(value));
        return 1;
      }
    }
  }
  PyErr_Format(PyExc_TypeError, "can't build Stream from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

bool is_iterable_or_sequence(PyObject* value) { return Py_TYPE(value)->tp_iter != nullptr || PySequence_Check(value); }

void byte_array_arg_init(ByteArrayArg* holder) {
  std::memset(&holder->view, 0, sizeof holder->view);
  holder->tail = ByteArrayView{0, -1, nullptr};
}

ByteArrayView* byte_array_arg_view(ByteArrayArg* holder) { return &holder->tail; }

void byte_array_arg_release(ByteArrayArg* holder) {
  if (!holder->tail.held) return;
  PyBuffer_Release(&holder->view);
  holder->tail.held = 0;
}

int byte_array_arg_get_buffer(PyObject* value, ByteArrayArg* holder) {
  return buffer_acquire(value, &holder->view, &holder->tail);
}

int convert_byte_array_arg(PyObject* value, void* out) {
  ByteArrayArg* holder = static_cast<ByteArrayArg*>(out);
  if (value == Py_None) {
    holder->tail.length = -1;
    holder->tail.data = nullptr;
    return 1;
  }
  if (!PyObject_CheckBuffer(value)) {
    PyErr_Format(PyExc_TypeError, "can't build byte[] from '%s'", Py_TYPE(value)->tp_name);
    return 0;
  }
  return byte_array_arg_get_buffer(value, holder);
}

int convert_out_arg(PyObject* value, void* out) {
  OutArgHolder* holder = static_cast<OutArgHolder*>(out);
  if (!PyList_CheckExact(value)) {
    PyErr_Format(PyExc_TypeError, "argument should be empty list or list contains default value, not '%.200s'",
                 Py_TYPE(value)->tp_name);
    return 0;
  }
  holder->list = value;
  if (PyList_GET_SIZE(value) == 0) return 1;
  PyObject* current = PyList_GET_ITEM(value, 0);
  if (current == Py_None) return 1;
  // Held until the holder goes, after the call: the conversion, later
  // conversions and .NET's calls back into Python may change the list, and
  // the converted value may point into the item.
  Py_INCREF(current);
  holder->item.reset(current);
  return holder->convert(current, holder->target);
}

int set_out_arg_value(PyObject* list, PyObject* value) {
  if (!PyList_Check(list)) {
    Py_DECREF(value);
    PyErr_BadInternalCall();
    return -1;
  }
  if (PyList_GET_SIZE(list) > 0) return PyList_SetItem(list, 0, value);  // steals value
  const int appended = PyList_Append(list, value);
  Py_DECREF(value);
  return appended;
}
