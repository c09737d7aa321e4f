// The process-wide map from .NET full type names to Python wrapper types, with
// two caches keyed by the opaque type key that accompanies returned handles.
#pragma once

#include <Python.h>

#include <cstdint>

#include "returned_ref.h"

struct TypeRegistry;

// Created empty on first use; destroyed at process exit.
TypeRegistry& get_type_registry();

// Maps the .NET full name (UTF-16, NUL-terminated, such as
// u"Varnox.Tabrix.Workbook") to the type; a second registration of the same
// name replaces the first. The type is kept as a plain pointer (static types).
void register_net_type(TypeRegistry& registry, const char16_t* net_full_name, PyTypeObject* type);
// Exact, case-sensitive lookup.
bool lookup_net_type(TypeRegistry& registry, const char16_t* net_full_name, PyTypeObject** type);

// The type registered for the handle's runtime type, or null (no Python error
// of its own; an error .NET raised while naming the type stays pending).
// Caches successful lookups only.
PyTypeObject* find_type_by_key(uint64_t handle, uint64_t type_key);
// The same for a returned reference; caches failed lookups too.
PyTypeObject* find_returned_type(const ReturnedRef& ref);
