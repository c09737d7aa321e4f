#include "wrapper_object.h"

#include <cstdarg>
#include <unordered_set>
#include <vector>

#include "bridge_hosts.h"
#include "interned_names.h"
#include "net_call.h"
#include "result_conversion.h"
#include "sibling_capsules.h"

namespace {

// The types marked as wrapper types: only their instances (and those of
// types derived from them) have the NetWrapperObject layout. Written during
// module initialization, read afterwards; both under the interpreter lock.
std::unordered_set<PyTypeObject*>& wrapper_layout_types() {
  static auto& types = *new std::unordered_set<PyTypeObject*>;  // outlives every wrapper
  return types;
}

// The type's own dictionary entry (borrowed), or null; raises nothing and
// leaves a pending error in place.
PyObject* own_dict_entry(PyTypeObject* type, PyObject* key) {
  PyObject* dict = type->tp_dict;
  if (!dict || !PyDict_Check(dict)) return nullptr;
  return PyDict_GetItem(dict, key);  // suppresses lookup errors
}

bool store_marker(PyTypeObject* type, PyObject* key, PyObject* value) {
  if (!type->tp_dict) {
    PyErr_Format(PyExc_SystemError, "type '%s' is not ready", type->tp_name);
    return false;
  }
  if (PyDict_SetItem(type->tp_dict, key, value) < 0) return false;
  PyType_Modified(type);
  return true;
}

bool store_type_set_v(PyTypeObject* type, PyObject* key, int count, va_list args) {
  std::vector<PyTypeObject*> types;
  types.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) types.push_back(va_arg(args, PyTypeObject*));
  return store_type_set(type, key, count, types.data());
}

// Gives a handle back to .NET without disturbing an exception in flight: the
// release runs between a save and a restore of the pending error. A failed
// release cannot be reported to anyone and goes to the unraisable hook.
void release_wrapper_handle(PyObject* self, void (*free_instance)(uint64_t)) {
  const uint64_t handle = wrapper_handle(self);
  if (handle == 0) return;
  if (!PyErr_Occurred()) {  // the common case: nothing in flight to keep aside
    free_instance(handle);
    set_wrapper_handle(self, 0);
    if (PyErr_Occurred()) PyErr_WriteUnraisable(nullptr);
    return;
  }
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  free_instance(handle);
  set_wrapper_handle(self, 0);
  if (PyErr_Occurred()) PyErr_WriteUnraisable(nullptr);
  PyErr_Restore(type, value, traceback);
}

PyObject* compare(PyObject* self, PyObject* other, int op,
                  uint8_t (*is_equals)(uint64_t, const InteropArg*)) {
  if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
  if (self == other) return PyBool_FromLong(op == Py_EQ);
  InteropArg ref{0, 0};
  if (!get_wrapper_ref_or_none(other, &ref)) Py_RETURN_NOTIMPLEMENTED;
  const uint8_t equal = net_call(is_equals, wrapper_handle(self), &ref);
  if (PyErr_Occurred()) return nullptr;
  // .NET answers 1 for equal and 0 for not equal; any other byte is neither.
  return PyBool_FromLong(op == Py_EQ ? equal == 1 : equal == 0);
}

Py_hash_t hash(PyObject* self, int32_t (*get_hash)(uint64_t)) {
  const int32_t value = net_call(get_hash, wrapper_handle(self));
  if (PyErr_Occurred()) return -1;
  const Py_hash_t result = value;
  return result == -1 ? -2 : result;
}

PyObject* repr(PyObject* self, int32_t (*to_string)(uint64_t, void**)) {
  PyObject *kept_type = nullptr, *kept_value = nullptr, *kept_traceback = nullptr;
  const bool kept = PyErr_Occurred() != nullptr;
  if (kept) PyErr_Fetch(&kept_type, &kept_value, &kept_traceback);

  void* text = nullptr;
  PyObject* result;
  if (net_call(to_string, wrapper_handle(self), &text) == 1 && text) {
    result = static_cast<PyObject*>(text);
    // A pending error wins over the text, unless an exception was in flight
    // on entry: then the new error is only reported and the text is kept.
    if (!kept && PyErr_Occurred()) Py_CLEAR(result);
  } else if (PyErr_Occurred()) {
    result = nullptr;
  } else {
    result = PyUnicode_FromFormat("<%s object at %p>", Py_TYPE(self)->tp_name, self);
  }

  if (kept) {
    if (PyErr_Occurred()) PyErr_WriteUnraisable(g_names.FormatCallbackException);
    PyErr_Restore(kept_type, kept_value, kept_traceback);
  }
  return result;
}

PyObject* get_type(PyObject* self, int32_t (*get_type_handle)(uint64_t, uint64_t*)) {
  uint64_t type_handle = 0;
  const int32_t status = net_call(get_type_handle, wrapper_handle(self), &type_handle);
  // A type handle stored beside an error or a failed answer goes back at once.
  if (PyErr_Occurred()) {
    release_handle_keep_error(type_handle, false);
    return nullptr;
  }
  if (status == 0) {
    release_handle_keep_error(type_handle, false);
    type_handle = 0;
  }
  return build_reflection_type(type_handle);
}

}  // namespace

bool type_has_wrapper_layout(PyTypeObject* type) {
  const auto& types = wrapper_layout_types();
  for (PyTypeObject* t = type; t; t = t->tp_base) {
    // The shared release slots read the handle: only wrapper records use them.
    if (types.count(t) || t->tp_dealloc == object_wrapper_dealloc || t->tp_dealloc == struct_wrapper_dealloc) {
      return true;
    }
  }
  return false;
}

bool get_wrapper_kind(PyObject* obj, int32_t* kind) {
  if (!obj) return false;
  PyObject* marker = own_dict_entry(Py_TYPE(obj), g_names.varnox_clr_host);
  if (marker != Py_None && marker != Py_Ellipsis) return false;
  if (!type_has_wrapper_layout(Py_TYPE(obj))) return false;
  *kind = marker == Py_None ? kReferenceWrapper : kValueWrapper;
  return true;
}

bool is_object_wrapper(PyObject* obj) {
  int32_t kind = 0;
  return get_wrapper_kind(obj, &kind) && kind == kReferenceWrapper;
}

bool get_builtin_wrapper_kind(PyObject* obj, int32_t* kind) {
  if (!obj) return false;
  const destructor release = Py_TYPE(obj)->tp_dealloc;
  if (release == object_wrapper_dealloc) {
    *kind = kReferenceWrapper;
    return true;
  }
  if (release == struct_wrapper_dealloc) {
    *kind = kValueWrapper;
    return true;
  }
  return false;
}

bool get_wrapper_ref_or_none(PyObject* obj, InteropArg* ref) {
  if (obj == Py_None) {
    ref->payload = 0;
    return true;
  }
  return get_wrapper_ref(obj, ref);
}

bool get_wrapper_ref(PyObject* obj, InteropArg* ref) {
  int32_t kind = 0;
  if (!get_wrapper_kind(obj, &kind)) return false;
  ref->kind = kind;
  ref->payload = wrapper_handle(obj);
  return true;
}

bool get_object_handle(PyObject* obj, uint64_t* handle) {
  if (!is_object_wrapper(obj)) return false;
  *handle = wrapper_handle(obj);
  return true;
}

bool type_dict_set_contains(PyTypeObject* type, PyObject* key, PyObject* item) {
  if (!type || !item) return false;
  PyObject* set = own_dict_entry(type, key);
  if (!set || !PySet_Check(set)) return false;
  // The test may run while an exception is in flight: keep it out of the way.
  PyObject *type_e, *value_e, *traceback_e;
  PyErr_Fetch(&type_e, &value_e, &traceback_e);
  Py_INCREF(set);
  const int found = PySet_Contains(set, item);
  Py_DECREF(set);
  if (found < 0) PyErr_Clear();
  PyErr_Restore(type_e, value_e, traceback_e);
  return found == 1;
}

bool has_additional_interface(PyObject* obj, PyTypeObject* interface_type) {
  return obj && type_dict_set_contains(Py_TYPE(obj), g_names.additional_interfaces,
                                       reinterpret_cast<PyObject*>(interface_type));
}

bool has_implicit_interface(PyTypeObject* type, PyTypeObject* declared_type) {
  return type_dict_set_contains(type, g_names.implicit_interfaces, reinterpret_cast<PyObject*>(declared_type));
}

bool mark_object_type(PyTypeObject* type) {
  if (!store_marker(type, g_names.varnox_clr_host, Py_None)) return false;
  wrapper_layout_types().insert(type);
  return true;
}

bool mark_struct_type(PyTypeObject* type) {
  if (!store_marker(type, g_names.varnox_clr_host, Py_Ellipsis)) return false;
  wrapper_layout_types().insert(type);
  return true;
}

bool set_castable_marker(PyTypeObject* type, PyObject* value) {
  return store_marker(type, g_names.varnox_clr_castable_obj, value);
}

bool set_additional_interfaces(PyTypeObject* type, int count, ...) {
  va_list args;
  va_start(args, count);
  const bool stored = store_type_set_v(type, g_names.additional_interfaces, count, args);
  va_end(args);
  return stored;
}

bool set_implicit_interfaces(PyTypeObject* type, int count, ...) {
  va_list args;
  va_start(args, count);
  const bool stored = store_type_set_v(type, g_names.implicit_interfaces, count, args);
  va_end(args);
  return stored;
}

bool store_type_set(PyTypeObject* type, PyObject* key, int count, PyTypeObject* const* types) {
  PyObject* set = PySet_New(nullptr);
  if (!set) return false;
  for (int i = 0; i < count; ++i) {
    if (PySet_Add(set, reinterpret_cast<PyObject*>(types[i])) < 0) {
      Py_DECREF(set);
      return false;
    }
  }
  const bool stored = store_marker(type, key, set);
  Py_DECREF(set);
  return stored;
}

void object_wrapper_dealloc(PyObject* self) {
  release_wrapper_handle(self, exchange_host_free_instance);
  Py_TYPE(self)->tp_free(self);
}

void struct_wrapper_dealloc(PyObject* self) {
  release_wrapper_handle(self, exchange_host_free_stc_instance);
  Py_TYPE(self)->tp_free(self);
}

PyObject* object_wrapper_richcompare(PyObject* self, PyObject* other, int op) {
  return compare(self, other, op, object_host_is_equals_of_obj);
}
PyObject* struct_wrapper_richcompare(PyObject* self, PyObject* other, int op) {
  return compare(self, other, op, object_host_is_equals_of_stc);
}

Py_hash_t object_wrapper_hash(PyObject* self) { return hash(self, object_host_get_hash_of_obj); }
Py_hash_t struct_wrapper_hash(PyObject* self) { return hash(self, object_host_get_hash_of_stc); }

PyObject* object_wrapper_repr(PyObject* self) { return repr(self, object_host_to_string_of_obj); }
PyObject* struct_wrapper_repr(PyObject* self) { return repr(self, object_host_to_string_of_stc); }

PyObject* object_wrapper_get_type(PyObject* self, PyObject*) { return get_type(self, object_host_get_obj_type); }
PyObject* struct_wrapper_get_type(PyObject* self, PyObject*) { return get_type(self, object_host_get_stc_type); }

int wrapper_init_forbidden(PyObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_TypeError, "type has no available constructor");
  return -1;
}

PyObject* wrapper_enter(PyObject* self, PyObject*) {
  Py_INCREF(self);
  return self;
}

PyObject* wrapper_iter_self(PyObject* self) { return wrapper_enter(self, nullptr); }

PyObject* wrapper_exit(PyObject* self, PyObject*) {
  net_call(object_host_dispose, wrapper_handle(self));
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

PyObject* wrapper_cast_from(PyObject*, PyObject*) { return build_cast_result(0, nullptr); }

int list_store_call_result(PyObject* list, Py_ssize_t index, PyObject* callable, PyObject* args) {
  PyObject* result = args ? PyObject_Call(callable, args, nullptr) : nullptr;
  Py_XDECREF(args);
  if (!result) {
    Py_DECREF(list);
    return -1;
  }
  PyList_SET_ITEM(list, index, result);
  return 0;
}
