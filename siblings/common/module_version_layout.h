/* Instance record of the version type `varnox.<sibling>._ModuleVersionType` of
   the sibling stand-ins (VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD of
   varnox.kelvash, varnox.durnett, varnox.brivale and varnox.tessorn): the
   standard object header, the four version parts as signed 32-bit integers,
   then the version as text (an owned `str`, such as "24.5.3.0").
   Plain C, so that any reader of a sibling version can include it. */
#ifndef VARNOX_SIBLINGS_MODULE_VERSION_LAYOUT_H
#define VARNOX_SIBLINGS_MODULE_VERSION_LAYOUT_H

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
