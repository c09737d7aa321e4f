// The root module varnox.tabrix: a package module holding its submodules,
// types and enumerations. The lists (submodules, interop base types, root
// types and enumerations, in the orders of api/varnox.tabrix.module) are
// generated from the API description; this is the sequence that runs them.
// Each submodule is also entered in sys.modules under its full name, and
// leaves it again when the initialization fails.
#include "descriptors.h"
#include "generated_module.h"
#include "init_errors.h"
#include "module_entry.h"

PyObject* root_module_init() {
  PyObject* root = PyModule_Create2(root_module_def(), kModuleApiVersion);
  if (!root) {
    raise_module_init_error(kInitCreateModule, kRootModuleName);
    return nullptr;
  }
  const shapes::ModuleSpec& spec = kvarnox_tabrix_spec;
  // The generic array instances the root types return are readied with the
  // root types; the `_generic` module adds them.
  if (add_root_descriptor_types(root) < 0 || shapes::add_submodules(root, kRootModuleName, spec.submodules) < 0 ||
      shapes::ready_module_types(spec) < 0 || generic_array_types_ready(nullptr) < 0 ||
      shapes::add_module_enums(root, spec) < 0 || shapes::register_module_types(root, spec) < 0 ||
      shapes::set_package(root, kRootModuleName, kRootModuleName, true) < 0) {
    shapes::forget_submodules(spec.submodules);
    Py_DECREF(root);
    return nullptr;
  }
  return root;
}
