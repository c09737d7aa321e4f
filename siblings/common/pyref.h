// Small helpers shared by the sibling stand-ins: an owning reference and the
// few module-building steps every initializer repeats.
#pragma once

#include <Python.h>

namespace siblings {

// Owns one reference (or none); releases it in its destructor. Move-only.
class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* owned) : p_(owned) {}  // takes over a new reference
  Ref(Ref&& other) noexcept : p_(other.release()) {}
  Ref& operator=(Ref&& other) noexcept {
    reset(other.release());
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(p_); }

  PyObject* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  PyObject* release() {
    PyObject* p = p_;
    p_ = nullptr;
    return p;
  }
  void reset(PyObject* owned = nullptr) {
    PyObject* old = p_;
    p_ = owned;
    Py_XDECREF(old);
  }

 private:
  PyObject* p_ = nullptr;
};

// Python 3.6 declares the names of PyMemberDef and PyGetSetDef as `char*`.
inline char* cname(const char* text) { return const_cast<char*>(text); }

// Adds `value` (a new reference, or NULL with an error pending) to `module` as
// `name`; the reference is consumed on every path. 0, or -1 with an error.
inline int add_to_module(PyObject* module, const char* name, PyObject* value) {
  if (value == nullptr) return -1;
  if (PyModule_AddObject(module, name, value) < 0) {  // steals only on success
    Py_DECREF(value);
    return -1;
  }
  return 0;
}

// Readies a static type and adds it to `module` under `name`. 0 or -1.
inline int add_type(PyObject* module, const char* name, PyTypeObject* type) {
  if (PyType_Ready(type) < 0) return -1;
  Py_INCREF(type);
  return add_to_module(module, name, reinterpret_cast<PyObject*>(type));
}

// Adds a capsule named `full_name` over the function table `api` to `module`
// as `attr`. Both texts must live as long as the process (literals).
inline int add_capsule(PyObject* module, const char* attr, const char* full_name, void** api) {
  return add_to_module(module, attr, PyCapsule_New(static_cast<void*>(api), full_name, nullptr));
}

}  // namespace siblings
