// varnox.brivale stand-in: CastResult, the result of a cast, made by
// varnox.tabrix through the capsule "varnox.brivale._C_APIF" (slot 0).
#include "python_compat.h"
#include <structmember.h>

#include <cstddef>
#include <cstdint>

#include "module_version.h"
#include "pyref.h"

namespace {

using siblings::cname;

struct CastResultObject {
  PyObject_HEAD
  PyObject* value;  // owned: the object, or None
  char success;     // 0 or 1
};

PyTypeObject CastResultType = {PyVarObject_HEAD_INIT(nullptr, 0)};

CastResultObject* as_result(PyObject* self) { return reinterpret_cast<CastResultObject*>(self); }

// Slot 0: a new CastResult; takes its own reference to `obj` (NULL means None).
PyObject* new_cast_result(int32_t success, PyObject* obj) {
  PyObject* self = CastResultType.tp_alloc(&CastResultType, 0);
  if (self == nullptr) return nullptr;
  PyObject* value = obj != nullptr ? obj : Py_None;
  Py_INCREF(value);
  as_result(self)->value = value;
  as_result(self)->success = success != 0;
  return self;
}

int cast_result_traverse(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(as_result(self)->value);
  return 0;
}

int cast_result_clear(PyObject* self) {
  Py_CLEAR(as_result(self)->value);
  return 0;
}

void cast_result_dealloc(PyObject* self) {
  PyObject_GC_UnTrack(self);
  cast_result_clear(self);
  Py_TYPE(self)->tp_free(self);
}

PyObject* cast_result_repr(PyObject* self) {
  PyObject* value = as_result(self)->value;
  return PyUnicode_FromFormat("CastResult(success=%s, value=%R)", as_result(self)->success ? "True" : "False",
                              value != nullptr ? value : Py_None);
}

int cast_result_bool(PyObject* self) { return as_result(self)->success; }

PyMemberDef cast_result_members[] = {
    {cname("success"), T_BOOL, offsetof(CastResultObject, success), READONLY, cname("Whether the cast succeeded.")},
    // T_OBJECT reads NULL (after a garbage-collector clear) as None.
    {cname("value"), T_OBJECT, offsetof(CastResultObject, value), READONLY, cname("The cast object, or None.")},
    {nullptr, 0, 0, 0, nullptr},
};

PyNumberMethods cast_result_number = {};

int ready_cast_result_type() {
  if (CastResultType.tp_flags & Py_TPFLAGS_READY) return 0;
  cast_result_number.nb_bool = cast_result_bool;
  CastResultType.tp_name = "varnox.brivale.CastResult";
  CastResultType.tp_doc = "The result of a cast: success and the object (or None). True when it succeeded.";
  CastResultType.tp_basicsize = sizeof(CastResultObject);
  CastResultType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
  CastResultType.tp_dealloc = cast_result_dealloc;
  CastResultType.tp_traverse = cast_result_traverse;
  CastResultType.tp_clear = cast_result_clear;
  CastResultType.tp_repr = cast_result_repr;
  CastResultType.tp_as_number = &cast_result_number;
  CastResultType.tp_members = cast_result_members;
  return PyType_Ready(&CastResultType);
}

void* brivale_api[] = {reinterpret_cast<void*>(&new_cast_result)};

PyModuleDef brivale_module = {
    PyModuleDef_HEAD_INIT, "varnox.brivale", "Cast results (stand-in for the varnox.tabrix build and tests).", -1,
    nullptr,
};

PyObject* init_module() {
  if (ready_cast_result_type() < 0) return nullptr;
  siblings::Ref module(PyModule_Create(&brivale_module));
  if (!module) return nullptr;
  if (siblings::add_version_attributes(module.get(), "varnox.brivale._ModuleVersionType", "BRIVALE") < 0 ||
      siblings::add_type(module.get(), "CastResult", &CastResultType) < 0 ||
      siblings::add_capsule(module.get(), "_C_APIF", "varnox.brivale._C_APIF", brivale_api) < 0)
    return nullptr;
  return module.release();
}

}  // namespace

PyMODINIT_FUNC PyInit_brivale(void) { return init_module(); }
