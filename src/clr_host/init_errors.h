// The import and initialization errors shared by every module initializer.
#pragma once

#include <Python.h>

// Negative codes carried by the initialization messages.
enum InitCode : int {
  kInitAddVersion = -1001,
  kInitAddSubmodule = -1002,
  kInitCreateModule = -1003,
  kInitAddVersionType = -1004,
  kInitBindrel = -1005,
  kInitRootModule = -1006,
  kInitBridge = -1007,
  kInitBrivale = -1008,
  kInitKelvashDurnett = -1009,
  kInitBuildEnum = -1013,
  kInitAddType = -1014,
  kInitReadyType = -1015,
  kInitClrHostMarker = -1016,
  kInitAdditionalInterfaces = -1017,
  kInitImplicitInterfaces = -1018,
  kInitAddThreshold = -1019,
  kInitAddClassMember = -1020,
  kInitCastableMarker = -1021,
  kInitSetPackage = -1022,
};

// Raises `exc` with a PyErr_Format message, chained (as cause and context) to
// the error pending at the call; the caller guarantees one is pending.
void raise_chained(PyObject* exc, const char* format, ...);

// ImportError with a PyErr_Format message: chained when an error is pending,
// plain otherwise. The raisers below are all of this form.
void raise_import_error(const char* format, ...);

void raise_module_load_error(const char* module_name, int code);
void raise_submodule_init_error(int code, const char* parent_name, const char* submodule_name);
void raise_module_init_error(int code, const char* module_name);
void raise_type_add_error(int code, const char* first_name, const char* second_name);
void raise_type_init_error(int code, const char* type_name);

// Readies the type and adds a new reference to it to the module; 0 or -1.
int ready_and_add_type(PyObject* module, PyTypeObject* type, const char* attribute_name);
