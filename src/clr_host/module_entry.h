// The root module's definition and the `_bindrel` package.
#pragma once

#include "python_compat.h"

constexpr int kModuleApiVersion = 1013;
constexpr const char* kRootModuleName = "varnox.tabrix";

PyModuleDef* root_module_def();

// Creates `_bindrel` with `_interop` and `_generic` and adds it to the root
// module, which then owns it; a borrowed reference or NULL.
PyObject* bindrel_module_init(PyObject* root);

// Built by their subsystems; each returns a new module or NULL.
PyObject* root_module_init();
PyObject* interop_module_init();
PyObject* generic_module_init();
