// varnox.tabrix._bindrel._generic: the generic array and iterator types.
#include "init_errors.h"
#include "module_entry.h"

namespace {
PyModuleDef generic_def = {PyModuleDef_HEAD_INIT, "varnox.tabrix._bindrel._generic", nullptr, -1, nullptr};
}  // namespace

PyObject* generic_module_init() {
  PyObject* module = PyModule_Create2(&generic_def, kModuleApiVersion);
  if (!module) raise_module_init_error(kInitCreateModule, generic_def.m_name);
  return module;
}
