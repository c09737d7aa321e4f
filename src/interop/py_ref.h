// An owned reference to a Python object: move-only, released when it goes
// out of scope, so that every failure path of the holder gives it back.
// Raw PyObject* stays at the boundaries where the C API wants it: get() lends
// the object, release() hands the reference over.
#pragma once

#include <Python.h>

class PyRef {
 public:
  PyRef() = default;
  // Takes over a new reference; null is allowed (a failed call's result).
  explicit PyRef(PyObject* owned) : object_(owned) {}
  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;
  PyRef(PyRef&& other) noexcept : object_(other.release()) {}
  PyRef& operator=(PyRef&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~PyRef() { Py_XDECREF(object_); }

  PyObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The reference, now the caller's; the holder is left empty.
  PyObject* release() {
    PyObject* object = object_;
    object_ = nullptr;
    return object;
  }

  // Takes over another new reference (or null) and releases the one held.
  void reset(PyObject* owned = nullptr) {
    PyObject* old = object_;
    object_ = owned;
    Py_XDECREF(old);
  }

 private:
  PyObject* object_ = nullptr;
};
