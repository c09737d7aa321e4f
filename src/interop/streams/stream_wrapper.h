// `_StreamWrapper`: a raw binary file object over a .NET stream, and
// `_ShlBufferView`: the bytes-like view over memory that the stream
// callbacks lend to a Python file object for one write() or readinto().
#pragma once

#include <Python.h>

#include <cstdint>

#include "interop_types.h"
#include "wrapper_object.h"

// The instance record of `_StreamWrapper`: the wrapper record, then the
// closed flag (0 open, 1 closed for good).
struct StreamWrapperObject {
  NetWrapperObject wrapper;
  int32_t closed;
};

// Their type objects (declared in interop_types.h) are readied and added to
// the interop module by its initializer.

// A new view over `length` bytes at `data`, read-only or writable; null with
// MemoryError pending. The view works on a private copy of the bytes, so that
// nothing the Python code keeps (the view, a memoryview of it) ever reaches
// the caller's memory after shl_buffer_view_finish.
PyObject* shl_buffer_view_new(uint8_t* data, Py_ssize_t length, bool read_only);
// Ends the loan: a writable view copies its bytes back to the caller's
// memory; then the view refuses every further buffer request. The caller
// still owns its reference to the view.
void shl_buffer_view_finish(PyObject* view);
