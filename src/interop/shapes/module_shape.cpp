/*
 * Brings a module up from its static tables and converts Python values for array parameters.
 * init_submodule runs the whole sequence: submodules first, then types readied, enumerations
 * built, types registered and added, and last the package attributes. Each step leaves a Python
 * exception pending and returns -1, and the first failure ends the sequence. Since submodule
 * entries carry initializers of their own, nested packages come up depth first through
 * add_submodules. Apart from that, convert_array_arg describes an argument as an InteropArg, and
 * the two element readers then fetch and convert single items by index.
 */
#include "module_shape.h"

#include <cstring>
#include <string>

#include "bridge_hosts.h"
#include "class_shape.h"
#include "descriptors.h"
#include "init_errors.h"
#include "interned_names.h"
#include "module_entry.h"
#include "type_registry.h"
#include "wrapper_object.h"

namespace shapes {

// With a null module the types are only readied, which is how ready_module_types handles the
// interop types.
int ready_types(PyObject* module, PyTypeObject* const* types) {
  for (; *types; ++types) {
    if (module) {
      // The attribute name is what follows the last dot: a tp_name of "a.b.C" is added as "C", and
      // one without a dot is used whole.
      const char* dot = std::strrchr((*types)->tp_name, '.');
      if (ready_and_add_type(module, *types, dot ? dot + 1 : (*types)->tp_name) < 0) return -1;
    } else if (PyType_Ready(*types) < 0) {
      raise_type_init_error(kInitReadyType, (*types)->tp_name);
      return -1;
    }
  }
  return 0;
}

// Has to come before register_module_types: a static type has no tp_dict until PyType_Ready, and
// the static-property installer writes straight into it.
int ready_module_types(const ModuleSpec& spec) {
  if (ready_types(nullptr, spec.interop) < 0) return -1;
  for (const TypeEntry* e = spec.types; e->type; ++e) {
    if (PyType_Ready(e->type) < 0) {
      raise_type_init_error(kInitReadyType, e->type->tp_name);
      return -1;
    }
  }
  return 0;
}

int add_module_enums(PyObject* module, const ModuleSpec& spec) {
  for (const EnumEntry* e = spec.enums; e->name; ++e) {
    // Used for the error texts only; the attribute itself gets the short name.
    std::string full_name = std::string(spec.name) + "." + e->name;
    PyObject* cls = e->build();
    if (!cls) {
      raise_type_init_error(kInitBuildEnum, full_name.c_str());
      return -1;
    }
    if (PyModule_AddObject(module, e->name, cls) < 0) {  // steals on success only
      raise_type_add_error(kInitAddType, spec.name, full_name.c_str());
      Py_DECREF(cls);
      return -1;
    }
  }
  return 0;
}

int register_module_types(PyObject* module, const ModuleSpec& spec) {
  for (const TypeEntry* e = spec.types; e->type; ++e) {
    PyTypeObject* type = e->type;
    register_net_type(get_type_registry(), e->net_name, type);
    if (e->interface_count) {
      if (!store_type_set(type, g_names.additional_interfaces, e->interface_count, e->interfaces)) {
        raise_type_init_error(kInitAdditionalInterfaces, type->tp_name);
        return -1;
      }
      if (!store_type_set(type, g_names.implicit_interfaces, e->interface_count, e->interfaces)) {
        raise_type_init_error(kInitImplicitInterfaces, type->tp_name);
        return -1;
      }
    }
    if (!(e->value_type ? mark_struct_type(type) : mark_object_type(type))) {
      raise_type_init_error(kInitClrHostMarker, type->tp_name);
      return -1;
    }
    if (!set_castable_marker(type, Py_None)) {
      raise_type_init_error(kInitCastableMarker, type->tp_name);
      return -1;
    }
    const char* dot = std::strrchr(type->tp_name, '.');
    // PyModule_AddObject takes over a reference when it succeeds, so the module is given one of
    // its own; the failure branch drops it again.
    Py_INCREF(type);
    if (PyModule_AddObject(module, dot ? dot + 1 : type->tp_name, reinterpret_cast<PyObject*>(type)) < 0) {
      raise_type_add_error(kInitAddType, spec.name, type->tp_name);
      Py_DECREF(type);
      return -1;
    }
    // The installer has already set its error, so nothing is raised over it here.
    if (e->install_static_properties && e->install_static_properties() < 0) return -1;
  }
  return 0;
}

PyObject* init_submodule(PyModuleDef* def, const ModuleSpec& spec, const char* package) {
  PyObject* module = PyModule_Create2(def, kModuleApiVersion);
  if (!module) {
    raise_module_init_error(kInitCreateModule, spec.name);
    return nullptr;
  }
  // The list pointer itself must not be null: a module without submodules passes a list whose
  // first entry has a null name.
  bool is_package = spec.submodules->name != nullptr;
  // A package creates its submodules before it readies a type of its own.
  if (add_submodules(module, spec.name, spec.submodules) < 0 || ready_module_types(spec) < 0 ||
      add_module_enums(module, spec) < 0 || register_module_types(module, spec) < 0 ||
      set_package(module, spec.name, is_package ? spec.name : package, is_package) < 0) {
    Py_DECREF(module);
    return nullptr;
  }
  return module;
}

int add_submodules(PyObject* parent, const char* parent_name, const SubmoduleEntry* list) {
  PyObject* modules = PyImport_GetModuleDict();
  for (const SubmoduleEntry* e = list; e->name; ++e) {
    PyObject* submodule = e->init();
    if (!submodule) return -1;  // the initializer's own error stays pending
    // sys.modules takes its own reference, while the parent takes over the one from init(). If
    // only the second call fails, the entry stays in sys.modules until forget_submodules removes
    // it.
    if (PyDict_SetItemString(modules, e->full_name, submodule) < 0 ||
        PyModule_AddObject(parent, e->name, submodule) < 0) {  // steals on success only
      raise_submodule_init_error(kInitAddSubmodule, parent_name, e->full_name);
      Py_DECREF(submodule);
      return -1;
    }
  }
  return 0;
}

void forget_submodules(const SubmoduleEntry* list) {
  PyObject *type, *value, *traceback;
  // The pending error is set aside because the dictionary calls below must not run with it set,
  // and PyErr_Clear would otherwise wipe it out.
  PyErr_Fetch(&type, &value, &traceback);
  PyObject* modules = PyImport_GetModuleDict();
  for (const SubmoduleEntry* e = list; e->name; ++e) {
    forget_submodules(e->children);
    if (PyDict_DelItemString(modules, e->full_name) < 0) PyErr_Clear();  // never entered
  }
  PyErr_Restore(type, value, traceback);
}

int set_package(PyObject* module, const char* module_name, const char* package, bool is_package) {
  if (PyModule_AddStringConstant(module, "__package__", package) < 0) {
    raise_module_init_error(kInitSetPackage, module_name);
    return -1;
  }
  if (!is_package) return 0;
  PyObject* path = PyList_New(0);
  if (!path || PyModule_AddObject(module, "__path__", path) < 0) {
    // Covers both failures: path is null if the list could not be made, and still owned here if
    // adding it failed.
    Py_XDECREF(path);
    raise_module_init_error(kInitSetPackage, module_name);
    return -1;
  }
  return 0;
}

int install_static_properties(PyTypeObject* type, PyGetSetDef* fields) {
  for (PyGetSetDef* f = fields; f->name; ++f) {
    PyObject* descr = new_field_descr(type, f);
    if (!descr || PyDict_SetItemString(type->tp_dict, f->name, descr) < 0) {
      Py_XDECREF(descr);
      raise_type_add_error(kInitAddClassMember, type->tp_name, f->name);
      return -1;
    }
    // The dictionary holds its own reference by now.
    Py_DECREF(descr);
  }
  // Writing to tp_dict directly bypasses the type's attribute cache, so lookups cached earlier
  // have to be invalidated.
  PyType_Modified(type);
  return 0;
}

// The order of the tests decides the kind. Wrappers are settled before the list and sequence
// tests, and a list is caught before the general sequence test, which it would pass too. For kinds
// 2 and 3 the handle field is the object's address with no reference taken, so the caller must
// keep the value alive while the InteropArg is in use.
int convert_array_arg(const ArrayShape& shape, PyObject* value, void* out) {
  auto* arg = static_cast<InteropArg*>(out);
  if (value == Py_None) {
    *arg = InteropArg{0, 0};
    return 1;
  }
  if (shape.wrapper && PyObject_TypeCheck(value, shape.wrapper)) {
    *arg = InteropArg{0, wrapper_handle(value)};
    return 1;
  }
  uint64_t handle = 0;
  if (get_object_handle(value, &handle)) {
    // A nonzero result ends the conversion before the delegate table is used.
    if (shape.check_init()) return 0;
    int32_t answer =
        shape.delegates().slot<int32_t (*)(uint64_t)>(static_cast<std::size_t>(shape.is_assignable))(handle);
    // The answer cannot signal failure by itself, so a pending exception is checked before it is
    // trusted.
    if (PyErr_Occurred()) return 0;
    if (answer) {
      *arg = InteropArg{0, handle};
      return 1;
    }
    // A wrapper .NET refuses is not read as a sequence either: an array
    // wrapper of another element type must leave this overload to its own.
    return cannot_build("Array", value);
  }
  if (PyList_Check(value)) {
    *arg = InteropArg{2, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value))};
    return 1;
  }
  PySequenceMethods* seq = Py_TYPE(value)->tp_as_sequence;
  // PySequence_Check asks only for item access, so the length slot is tested separately; an object
  // with __getitem__ but no __len__ is refused.
  if (PySequence_Check(value) && seq && seq->sq_length) {
    *arg = InteropArg{3, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value))};
    return 1;
  }
  return cannot_build("Array", value);
}

int32_t read_list_element(PyObject* list, int32_t index, void* out, int (*convert)(PyObject*, void*)) {
  if (!PyList_Check(list)) {
    PyErr_Format(PyExc_TypeError, "list expected, not '%.200s'", Py_TYPE(list)->tp_name);
    return -1;
  }
  // The size is read anew on each call, so a list that shrank between reads gives -2 instead of a
  // read past its end. With three items, index 3 and index -1 both give -2.
  if (index < 0 || index >= PyList_GET_SIZE(list)) {
    PyErr_SetString(PyExc_IndexError, "list index out of range");
    return -2;
  }
  return convert(PyList_GET_ITEM(list, index), out) ? 0 : -1;
}

int32_t read_sequence_element(PyObject* sequence, int32_t index, PyObject** out_item, void* out,
                              int (*convert)(PyObject*, void*)) {
  *out_item = nullptr;
  PyObject* item = PySequence_GetItem(sequence, index);
  // An IndexError raised by the sequence's own __getitem__ counts as out of range too.
  if (!item) return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
  if (!convert(item, out)) {
    Py_DECREF(item);
    return -1;
  }
  *out_item = item;
  return 0;
}

}  // namespace shapes
