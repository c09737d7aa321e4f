// varnox.tabrix._bindrel._generic: the generic array and iterator types,
// readied and registered in the catalogue's order (its type list).
#include "init_errors.h"
#include "module_entry.h"
#include "module_shape.h"

extern const shapes::ModuleSpec kGenericModuleSpec;

namespace {
PyModuleDef generic_def = {PyModuleDef_HEAD_INIT, "varnox.tabrix._bindrel._generic", nullptr, -1, nullptr};
}  // namespace

PyObject* generic_module_init() {
  PyObject* module = PyModule_Create2(&generic_def, kModuleApiVersion);
  if (!module) {
    raise_module_init_error(kInitCreateModule, generic_def.m_name);
    return nullptr;
  }
  // Every type is readied before any is registered: registration writes into
  // the type dictionaries, which readying creates.
  if (shapes::ready_module_types(kGenericModuleSpec) < 0 ||
      shapes::register_module_types(module, kGenericModuleSpec) < 0) {
    Py_DECREF(module);
    return nullptr;
  }
  return module;
}
