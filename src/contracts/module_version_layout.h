/* Instance record of the version type `varnox.<sibling>._ModuleVersionType`
   that the module reads from its sibling modules (VERSION and
   _BACKWARD_COMPATIBILITY_THRESHOLD of varnox.kelvash, varnox.durnett,
   varnox.brivale and varnox.tessorn): the standard object header, the four
   version parts as signed 32-bit integers, then the version as text (an owned
   `str`, such as "24.5.3.0"). The module relies on this layout; the siblings
   build their version values on it. Plain C, so that any module can include it. */
#ifndef VARNOX_MODULE_VERSION_LAYOUT_H
#define VARNOX_MODULE_VERSION_LAYOUT_H

#include <Python.h>
#include <stdint.h>

struct ModuleVersionObject {
  PyObject_HEAD
  int32_t major;
  int32_t minor;
  int32_t patch;
  int32_t sub;
  PyObject* view; /* owned str */
};
typedef struct ModuleVersionObject ModuleVersionObject;

#endif
