// Version values (`_ModuleVersionType`) and the checked import of the sibling
// modules that carry them.
#pragma once

#include <Python.h>

#include <cstdint>

#include "module_version_layout.h"

extern PyTypeObject ModuleVersionType;

struct ModuleVersionParts {
  int32_t major, minor, patch, sub;
};

// A new version value whose `view` is the text; NULL with an error pending.
PyObject* new_module_version(int32_t major, int32_t minor, int32_t patch, int32_t sub, const char* text);

// Imports a sibling and checks its VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD
// against the required version; a new reference, or NULL with ImportError.
PyObject* import_checked_dependency(const char* importer_name, const char* dependency_name,
                                    const ModuleVersionParts& required);

// Imports the module and returns a new reference to the attribute (an
// interned str); NULL with ImportError pending.
PyObject* import_module_attr(const char* module_name, PyObject* attribute_name);
