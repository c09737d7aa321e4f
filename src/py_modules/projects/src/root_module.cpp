// The root module varnox.tabrix: a package module holding its submodules,
// types and enumerations. The lists (submodules, interop base types, root
// types and enumerations, in the orders of api/varnox.tabrix.module) are
// generated from the API description; this is the sequence that runs them.
#include "descriptors.h"
#include "generated_module.h"
#include "init_errors.h"
#include "module_entry.h"

namespace {

// Creates each described submodule in list order and adds it to the root.
// Each is also entered in sys.modules under its full name, so that
// `import varnox.tabrix.<name>` finds it (the package has no directory to
// search).
int add_submodules(PyObject* root) {
  PyObject* modules = PyImport_GetModuleDict();
  for (const shapes::SubmoduleEntry* e = g_root_submodules; e->name; ++e) {
    PyObject* submodule = e->init();
    if (!submodule) return -1;  // the initializer's own error stays pending
    if (PyDict_SetItemString(modules, e->full_name, submodule) < 0 ||
        PyModule_AddObject(root, e->name, submodule) < 0) {
      raise_submodule_init_error(kInitAddSubmodule, kRootModuleName, e->full_name);
      Py_DECREF(submodule);
      return -1;
    }
  }
  return 0;
}

// After a failed initialization: the submodules leave sys.modules again.
void forget_submodules() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyObject* modules = PyImport_GetModuleDict();
  for (const shapes::SubmoduleEntry* e = g_root_submodules; e->name; ++e) {
    if (PyDict_DelItemString(modules, e->full_name) < 0) PyErr_Clear();
  }
  PyErr_Restore(type, value, traceback);
}

int make_package(PyObject* root) {
  PyObject* path = PyList_New(0);
  if (!path || PyModule_AddStringConstant(root, "__package__", kRootModuleName) < 0 ||
      PyModule_AddObject(root, "__path__", path) < 0) {
    Py_XDECREF(path);
    raise_module_init_error(kInitSetPackage, kRootModuleName);
    return -1;
  }
  return 0;
}

}  // namespace

PyObject* root_module_init() {
  PyObject* root = PyModule_Create2(root_module_def(), kModuleApiVersion);
  if (!root) {
    raise_module_init_error(kInitCreateModule, kRootModuleName);
    return nullptr;
  }
  const shapes::ModuleSpec& spec = kvarnox_tabrix_spec;
  // The generic array instances the root types return are readied with the
  // root types; the `_generic` module adds them.
  if (add_root_descriptor_types(root) < 0 || add_submodules(root) < 0 || shapes::ready_module_types(spec) < 0 ||
      generic_array_types_ready(nullptr) < 0 || shapes::add_module_enums(root, spec) < 0 ||
      shapes::register_module_types(root, spec) < 0 || make_package(root) < 0) {
    forget_submodules();
    Py_DECREF(root);
    return nullptr;
  }
  return root;
}
