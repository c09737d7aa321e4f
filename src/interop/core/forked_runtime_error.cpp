#include "forked_runtime_error.h"

#include <Python.h>

#include "fork_guard.h"

void raise_forked_runtime_error() { PyErr_SetString(PyExc_RuntimeError, clr_host::kForkedRuntimeMessage); }
