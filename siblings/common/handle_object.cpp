#include "handle_object.h"

#include <cinttypes>
#include <cstdio>

#include "handle_release.h"
#include "pyref.h"

namespace siblings {
namespace {

HandleObject* as_handle(PyObject* self) { return reinterpret_cast<HandleObject*>(self); }

void handle_dealloc(PyObject* self) {
  release_handle(as_handle(self)->handle);
  Py_TYPE(self)->tp_free(self);
}

// Handle objects of this module compare by handle: a handle names one object.
bool is_handle_object(PyObject* obj) { return Py_TYPE(obj)->tp_dealloc == handle_dealloc; }

PyObject* handle_repr(PyObject* self) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIx64, as_handle(self)->handle);
  return PyUnicode_FromFormat("<%s handle=%s>", Py_TYPE(self)->tp_name, text);
}

Py_hash_t handle_hash(PyObject* self) {
  const uint64_t h = as_handle(self)->handle;
  const Py_hash_t hash = static_cast<Py_hash_t>(h ^ (h >> 32));
  return hash == -1 ? -2 : hash;
}

PyObject* handle_richcompare(PyObject* self, PyObject* other, int op) {
  if ((op != Py_EQ && op != Py_NE) || !is_handle_object(other)) Py_RETURN_NOTIMPLEMENTED;
  const bool equal = as_handle(self)->handle == as_handle(other)->handle;
  if (equal == (op == Py_EQ)) Py_RETURN_TRUE;
  Py_RETURN_FALSE;
}

PyObject* handle_get(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(as_handle(self)->handle); }

PyGetSetDef handle_getset[] = {
    {cname("handle"), handle_get, nullptr, cname("The .NET object handle."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

int ready_handle_type(PyTypeObject* type, const char* name, const char* doc, PyTypeObject* base,
                      bool subclassable) {
  if (type->tp_flags & Py_TPFLAGS_READY) return 0;
  type->tp_name = name;
  type->tp_doc = doc;
  type->tp_basicsize = sizeof(HandleObject);
  type->tp_base = base;
  type->tp_flags = Py_TPFLAGS_DEFAULT | (subclassable ? Py_TPFLAGS_BASETYPE : 0);
  type->tp_dealloc = handle_dealloc;
  type->tp_repr = handle_repr;
  type->tp_hash = handle_hash;
  type->tp_richcompare = handle_richcompare;
  type->tp_getset = base ? nullptr : handle_getset;  // a subclass inherits `handle`
  return PyType_Ready(type);
}

PyObject* wrap_handle(PyTypeObject* type, uint64_t handle) {
  if (handle == 0) Py_RETURN_NONE;
  PyObject* self = type->tp_alloc(type, 0);
  if (self == nullptr) {
    release_handle(handle);
    return nullptr;
  }
  as_handle(self)->handle = handle;
  return self;
}

bool handle_of(PyObject* obj, PyTypeObject* type, uint64_t* handle) {
  if (obj == nullptr || !PyObject_TypeCheck(obj, type)) return false;
  *handle = as_handle(obj)->handle;
  return true;
}

}  // namespace siblings
