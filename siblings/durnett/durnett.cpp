// varnox.durnett stand-in: the reflection values Object, Type and Enum, each
// over a .NET object handle it owns, with one capsule per class of
// {the class, a builder from a handle, a converter to a handle}.
// Type and Enum derive from Object (as in .NET), so the Object converter takes
// them too.
#include "python_compat.h"

#include <cstdint>

#include "handle_object.h"
#include "module_version.h"
#include "pyref.h"

namespace {

PyTypeObject ObjectType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject TypeType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject EnumType = {PyVarObject_HEAD_INIT(nullptr, 0)};

// Slot 0: the class (borrowed).
template <PyTypeObject* T>
PyTypeObject* class_of() {
  return T;
}

// Slot 1: a new instance that owns `handle` (None for 0); NULL with an error
// pending on failure, the handle then released.
template <PyTypeObject* T>
PyObject* build(uint64_t handle) {
  return siblings::wrap_handle(T, handle);
}

// Slot 2: non-zero with the handle written when `obj` is an instance of the
// class; 0 with no error otherwise.
template <PyTypeObject* T>
int convert(PyObject* obj, uint64_t* handle) {
  return siblings::handle_of(obj, T, handle) ? 1 : 0;
}

#define DURNETT_API(T) \
  {reinterpret_cast<void*>(&class_of<T>), reinterpret_cast<void*>(&build<T>), reinterpret_cast<void*>(&convert<T>)}

void* object_api[] = DURNETT_API(&ObjectType);
void* type_api[] = DURNETT_API(&TypeType);
void* enum_api[] = DURNETT_API(&EnumType);
#undef DURNETT_API

struct ClassSpec {
  const char* name;
  PyTypeObject* type;
  PyTypeObject* base;
  const char* doc;
  const char* capsule_attr;
  const char* capsule_name;
  void** api;
};

const ClassSpec classes[] = {
    {"Object", &ObjectType, nullptr, "A .NET object.", "_C_APIT_Object", "varnox.durnett._C_APIT_Object", object_api},
    {"Type", &TypeType, &ObjectType, "A .NET type.", "_C_APIT_Type", "varnox.durnett._C_APIT_Type", type_api},
    {"Enum", &EnumType, &ObjectType, "A boxed .NET enumeration value.", "_C_APIT_Enum", "varnox.durnett._C_APIT_Enum",
     enum_api},
};

PyModuleDef durnett_module = {
    PyModuleDef_HEAD_INIT, "varnox.durnett", "Reflection values (stand-in for the varnox.tabrix build and tests).", -1,
    nullptr,
};

PyObject* init_module() {
  static const char* const type_names[] = {"varnox.durnett.Object", "varnox.durnett.Type", "varnox.durnett.Enum"};
  for (int i = 0; i < 3; ++i) {
    const ClassSpec& spec = classes[i];
    if (siblings::ready_handle_type(spec.type, type_names[i], spec.doc, spec.base, spec.base == nullptr) < 0)
      return nullptr;
  }
  siblings::Ref module(PyModule_Create(&durnett_module));
  if (!module) return nullptr;
  if (siblings::add_version_attributes(module.get(), "varnox.durnett._ModuleVersionType", "DURNETT") < 0)
    return nullptr;
  for (const ClassSpec& spec : classes) {
    if (siblings::add_type(module.get(), spec.name, spec.type) < 0 ||
        siblings::add_capsule(module.get(), spec.capsule_attr, spec.capsule_name, spec.api) < 0)
      return nullptr;
  }
  return module.release();
}

}  // namespace

PyMODINIT_FUNC PyInit_durnett(void) { return init_module(); }
