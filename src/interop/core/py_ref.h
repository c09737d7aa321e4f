// An owned reference to a Python object: move-only, exactly one owner,
// released when the owner goes out of scope or hands it on, so that every
// failure path of the holder gives it back. Raw PyObject* stays at the
// boundaries where the C API wants it: get() lends the object, release()
// hands the reference over.
#pragma once

#include <Python.h>

#include <utility>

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

  // Takes over a new reference (or null).
  static PyRef steal(PyObject* object) { return PyRef(object); }
  // Takes a reference of its own to a borrowed object (or null).
  static PyRef borrow(PyObject* object) {
    Py_XINCREF(object);
    return PyRef(object);
  }

  PyObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The reference, now the caller's; the holder is left empty.
  PyObject* release() { return std::exchange(object_, nullptr); }

  // Takes over another new reference (or null) and releases the one held.
  void reset(PyObject* owned = nullptr) {
    PyObject* old = std::exchange(object_, owned);
    Py_XDECREF(old);
  }

 private:
  PyObject* object_ = nullptr;
};
