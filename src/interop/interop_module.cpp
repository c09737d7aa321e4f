// varnox.tabrix._bindrel._interop: the interop base types.
#include "init_errors.h"
#include "module_entry.h"

namespace {
PyModuleDef interop_def = {PyModuleDef_HEAD_INIT, "varnox.tabrix._bindrel._interop", nullptr, -1, nullptr};
}  // namespace

PyObject* interop_module_init() {
  PyObject* module = PyModule_Create2(&interop_def, kModuleApiVersion);
  if (!module) raise_module_init_error(kInitCreateModule, interop_def.m_name);
  return module;
}
