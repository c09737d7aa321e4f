// varnox.tabrix._bindrel._interop: the eleven interop base types, readied,
// marked and added in their fixed order.
#include <cstring>

#include "base_types.h"
#include "init_errors.h"
#include "interned_names.h"
#include "interop_status.h"
#include "interop_types.h"
#include "list_protocol.h"
#include "module_entry.h"
#include "module_shape.h"
#include "stream_wrapper.h"
#include "wrapper_object.h"

namespace {

PyModuleDef interop_def = {PyModuleDef_HEAD_INIT, kInteropModuleName, nullptr, -1, nullptr};

struct TypeSlots {
  PyMethodDef* methods = nullptr;
  PyGetSetDef* getset = nullptr;
  PySequenceMethods* sequence = nullptr;
  PyMappingMethods* mapping = nullptr;
  getiterfunc iter = nullptr;
  iternextfunc iternext = nullptr;
};

// A reference-type wrapper type with the shared slots; the interpreter's
// default text slot; no public constructor.
PyTypeObject wrapper_type(const char* name, newfunc construct, const TypeSlots& slots) {
  return shapes::make_wrapper_type({name, false, nullptr, construct, wrapper_init_forbidden, slots.methods,
                                    slots.getset, slots.iter, slots.sequence, slots.mapping, slots.iternext,
                                    /*own_repr=*/false});
}

TypeSlots with_methods(PyMethodDef* methods) {
  TypeSlots slots;
  slots.methods = methods;
  return slots;
}

TypeSlots iterable(PyMethodDef* methods, PyGetSetDef* getset = nullptr, PySequenceMethods* sequence = nullptr,
                   PyMappingMethods* mapping = nullptr) {
  TypeSlots slots;
  slots.methods = methods;
  slots.getset = getset;
  slots.sequence = sequence;
  slots.mapping = mapping;
  slots.iter = enumerable_wrapper_iter;
  return slots;
}

TypeSlots iterator(PyMethodDef* methods) {
  TypeSlots slots;
  slots.methods = methods;
  slots.iter = wrapper_iter_self;
  slots.iternext = iter_wrapper_next;
  return slots;
}

}  // namespace

PyTypeObject IDisposableWrapper_Type = wrapper_type("varnox.tabrix._bindrel._interop._IDisposableWrapper",
                                                    IDisposableWrapper_new, with_methods(IDisposableWrapper_methods));
PyTypeObject IterWrapper_Type =
    wrapper_type("varnox.tabrix._bindrel._interop._IterWrapper", IterWrapper_new, iterator(IterWrapper_methods));
PyTypeObject IterableWrapper_Type = wrapper_type("varnox.tabrix._bindrel._interop._IterableWrapper",
                                                 IterableWrapper_new, iterable(IterableWrapper_methods));
PyTypeObject IColWrapper_Type =
    wrapper_type("varnox.tabrix._bindrel._interop._IColWrapper", IColWrapper_new,
                 iterable(IColWrapper_methods, ReadOnlyCollection_getset, &ReadOnlyCollection_as_sequence));
PyTypeObject IListWrapper_Type = wrapper_type(
    "varnox.tabrix._bindrel._interop._IListWrapper", IListWrapper_new,
    iterable(IListWrapper_methods, IListWrapper_getset, &IListWrapper_as_sequence, &IListWrapper_as_mapping));
PyTypeObject RoColBaseWrapper_Type =
    wrapper_type("varnox.tabrix._bindrel._interop._RoColBaseWrapper", RoColBaseWrapper_new,
                 iterable(RoColBaseWrapper_methods, ReadOnlyCollection_getset, &ReadOnlyCollection_as_sequence));
PyTypeObject ColBaseWrapper_Type = wrapper_type(
    "varnox.tabrix._bindrel._interop._ColBaseWrapper", ColBaseWrapper_new,
    iterable(ColBaseWrapper_methods, IListWrapper_getset, &IListWrapper_as_sequence, &IListWrapper_as_mapping));
PyTypeObject ArrayWrapper_Type = wrapper_type(
    "varnox.tabrix._bindrel._interop._ArrayWrapper", ArrayWrapper_new,
    iterable(ArrayWrapper_methods, ArrayWrapper_getset, &ArrayWrapper_as_sequence, &ArrayWrapper_as_mapping));
PyTypeObject ArrListWrapper_Type =
    wrapper_type("varnox.tabrix._bindrel._interop._ArrListWrapper", ArrListWrapper_new,
                 iterable(ArrListWrapper_methods, ArrListWrapper_getset, &ArrListWrapper_as_sequence,
                          &ArrListWrapper_as_mapping));

namespace {

struct InteropTypeSpec {
  PyTypeObject* type;
  bool is_wrapper;  // every type but `_ShlBufferView`
  int interface_count;
  PyTypeObject* interfaces[3];
};

// The eleven types in the order they are readied and added, with the set
// stored as both `_additional_interfaces` and `_implicit_interfaces`.
const InteropTypeSpec kInteropTypes[] = {
    {&IDisposableWrapper_Type, true, 0, {}},
    {&IterWrapper_Type, true, 0, {}},
    {&IterableWrapper_Type, true, 0, {}},
    {&IColWrapper_Type, true, 1, {&IterableWrapper_Type}},
    {&IListWrapper_Type, true, 2, {&IterableWrapper_Type, &IColWrapper_Type}},
    {&RoColBaseWrapper_Type, true, 2, {&IterableWrapper_Type, &IColWrapper_Type}},
    {&ColBaseWrapper_Type, true, 3, {&IterableWrapper_Type, &IColWrapper_Type, &IListWrapper_Type}},
    {&ArrayWrapper_Type, true, 3, {&IterableWrapper_Type, &IColWrapper_Type, &IListWrapper_Type}},
    {&ArrListWrapper_Type, true, 3, {&IterableWrapper_Type, &IColWrapper_Type, &IListWrapper_Type}},
    {&ShlBufferView_Type, false, 0, {}},
    {&StreamWrapper_Type, true, 1, {&IDisposableWrapper_Type}},
};

const char* short_name(const char* full_name) {
  const char* dot = std::strrchr(full_name, '.');
  return dot ? dot + 1 : full_name;
}

// Readies, marks and adds one type; 0, or -1 with the type's ImportError
// pending.
int add_interop_type(PyObject* module, const InteropTypeSpec& spec) {
  PyTypeObject* type = spec.type;
  int code = 0;
  if (PyType_Ready(type) < 0) {
    code = kInitReadyType;
  } else if (spec.interface_count > 0 &&
             !store_type_set(type, g_names.additional_interfaces, spec.interface_count, spec.interfaces)) {
    code = kInitAdditionalInterfaces;
  } else if (spec.interface_count > 0 &&
             !store_type_set(type, g_names.implicit_interfaces, spec.interface_count, spec.interfaces)) {
    code = kInitImplicitInterfaces;
  } else if (spec.is_wrapper && !mark_object_type(type)) {
    code = kInitClrHostMarker;
  } else if (spec.is_wrapper && !set_castable_marker(type, Py_None)) {
    code = kInitCastableMarker;
  }
  if (code != 0) {
    raise_type_init_error(code, type->tp_name);
    return -1;
  }
  Py_INCREF(type);
  if (PyModule_AddObject(module, short_name(type->tp_name), reinterpret_cast<PyObject*>(type)) < 0) {
    Py_DECREF(type);
    raise_type_add_error(kInitAddType, kInteropModuleName, type->tp_name);
    return -1;
  }
  return 0;
}

}  // namespace

PyObject* interop_module_init() {
  PyObject* module = PyModule_Create2(&interop_def, kModuleApiVersion);
  if (!module) {
    raise_module_init_error(kInitCreateModule, kInteropModuleName);
    return nullptr;
  }
  for (const InteropTypeSpec& spec : kInteropTypes) {
    if (add_interop_type(module, spec) < 0) {
      Py_DECREF(module);
      return nullptr;
    }
  }
  return module;
}
