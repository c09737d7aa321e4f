// The root module varnox.tabrix: a package module holding its submodules,
// types and enumerations.
#include "init_errors.h"
#include "module_entry.h"

PyObject* root_module_init() {
  PyObject* root = PyModule_Create2(root_module_def(), kModuleApiVersion);
  if (!root) {
    raise_module_init_error(kInitCreateModule, kRootModuleName);
    return nullptr;
  }
  PyObject* path = PyList_New(0);
  if (!path || PyModule_AddStringConstant(root, "__package__", kRootModuleName) < 0 ||
      PyModule_AddObject(root, "__path__", path) < 0) {
    Py_XDECREF(path);
    raise_module_init_error(kInitSetPackage, kRootModuleName);
    Py_DECREF(root);
    return nullptr;
  }
  return root;
}
