// The version type of the sibling stand-ins, shared by the four modules: each
// compiles this code into itself and so has its own type object, named
// `varnox.<sibling>._ModuleVersionType`, with instances laid out as in
// module_version_layout.h.
#pragma once

#include <Python.h>

namespace siblings {

// Adds VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD to `module`, as values of
// the module's version type readied under `type_name`. The values are
// "24.5.3.0" and "23.1.0.0" unless the environment variables
// VARNOX_STANDIN_<upper_name>_VERSION and VARNOX_STANDIN_<upper_name>_THRESHOLD
// give others (an empty variable counts as unset): the text is kept verbatim as
// `view` and must be four signed 32-bit integers separated by '.', else
// ValueError. Returns 0, or -1 with an error pending.
int add_version_attributes(PyObject* module, const char* type_name, const char* upper_name);

}  // namespace siblings
