// The module-initializer sequence that every generated module follows, over
// the registration lists the generator writes: ready the interop base types
// and the module's types in list order, build and add the enumerations,
// then register, mark and add each type and install its static properties.
// Also the generic arrays' shapes.
#pragma once

#include <Python.h>

#include <cstdint>

#include "type_tables.h"
#include "wrapper_object.h"
#include "wrapper_type.h"

namespace shapes {

struct TypeEntry {
  PyTypeObject* type;  // null ends the list
  const char16_t* net_name;
  bool value_type;
  PyTypeObject* const* interfaces;  // the set of `_additional_interfaces` and `_implicit_interfaces`
  int interface_count;
  int (*install_static_properties)();  // or null
};

struct EnumEntry {
  const char* name;  // null ends the list
  PyObject* (*build)();
};

struct SubmoduleEntry {
  const char* name;  // null ends the list
  const char* full_name;
  PyObject* (*init)();
  const SubmoduleEntry* children;  // the submodule's own submodules (an empty list if none)
};

struct ModuleSpec {
  const char* name;
  PyTypeObject* const* interop;  // null-terminated: readied first, not added
  const TypeEntry* types;
  const EnumEntry* enums;
  const SubmoduleEntry* submodules;  // a module with submodules is a package
};

// Step 4: ready the interop types, then the module's types; -1015.
int ready_module_types(const ModuleSpec& spec);
// Step 5: build and add the enumerations; -1013, -1014.
int add_module_enums(PyObject* module, const ModuleSpec& spec);
// Step 6: register, mark and add the types; static properties right after
// their type was added; -1017, -1018, -1016, -1021, -1014 (-1020 from the
// installers).
int register_module_types(PyObject* module, const ModuleSpec& spec);
// A submodule: create it, steps 4 to 6, `__package__` = the package; a new
// reference or NULL with the error pending.
PyObject* init_submodule(PyModuleDef* def, const ModuleSpec& spec, const char* package);

// Creates each submodule of the list in order, adds it to `parent` under its
// name and enters it in sys.modules under its full name, so that `import
// varnox.tabrix.<path>` finds it (the packages have no directory to search);
// 0, or -1 with the submodule's own error or -1002 pending.
int add_submodules(PyObject* parent, const char* parent_name, const SubmoduleEntry* list);
// After a failed initialization: the modules of the list and their own
// submodules leave sys.modules again. A pending error is kept.
void forget_submodules(const SubmoduleEntry* list);
// `__package__`: a package names itself and gets an empty `__path__`, any
// other module names the package that holds it; 0, or -1 with -1022 pending.
int set_package(PyObject* module, const char* module_name, const char* package, bool is_package);

// Readies the types of a null-terminated list and adds each to `module`
// unless it is null; 0 or -1 (-1015, -1014).
int ready_types(PyObject* module, PyTypeObject* const* types);

// The static-property descriptors of a type, one `_FieldDescrType` per entry,
// put into its dictionary; 0, or -1 with the -1020 error pending.
int install_static_properties(PyTypeObject* type, PyGetSetDef* fields);


// The array-argument converter of one element type: None, an array wrapper
// of the type, an assignable .NET array, a list (kind 2) or a sized sequence
// (kind 3) that is no wrapper; else TypeError "can't build Array value from
// '%s'" (also for a wrapper .NET does not accept as the array). An element
// type without an array wrapper type has only an assignability table (the
// single member btp_IsAssignable) behind its SiApiArray_<hash> class.
struct ArrayShape {
  PyTypeObject* wrapper;  // the `_ArrayWrapper_<hash>` type, or null
  TypeDelegateTable& (*delegates)();
  int (*check_init)();
  int is_assignable;  // the slot of btp_IsAssignable in the table
};
int convert_array_arg(const ArrayShape& shape, PyObject* value, void* out);

// Element readers: 0 converted; -2 index out of range (IndexError pending);
// -1 any other failure. The sequence reader hands its item out on 0 (a new
// reference in *out_item, dropped by .NET after reading *out) and leaves
// *out_item null otherwise.
int32_t read_list_element(PyObject* list, int32_t index, void* out, int (*convert)(PyObject*, void*));
int32_t read_sequence_element(PyObject* sequence, int32_t index, PyObject** out_item, void* out,
                              int (*convert)(PyObject*, void*));

}  // namespace shapes
