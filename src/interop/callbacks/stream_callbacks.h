// The callbacks through which .NET drives a Python file object that was
// handed to it as a stream argument: write and read through a lent buffer
// view, seek, truncate, flush, close, capability questions and the length.
// The record is group 8 of the static callback table; its layout is shared
// with the interop assembly and must not change.
#pragma once

#include <Python.h>

#include <cstdint>

extern "C" {

struct StreamCallbacks {
  // Bytes written (0 when write() returned None), -1 on failure.
  int32_t (*stream_write)(PyObject* stream, const uint8_t* data, int32_t count);
  // Writes the low byte of `value`; results as stream_write.
  int32_t (*stream_write_byte)(PyObject* stream, int32_t value);
  // Bytes read (0 at the end of the data), -1 on failure; a readinto() that
  // returned None (no data yet) is a failure, OSError pending.
  int32_t (*stream_readinto)(PyObject* stream, uint8_t* buffer, int32_t count);
  // The byte (0..255), -1 at the end of the data, -2 on failure (also for
  // None and for any count but 0 or 1, OSError pending).
  int32_t (*stream_read_byte)(PyObject* stream);
  // The new position, -1 on failure.
  int64_t (*stream_seek)(PyObject* stream, int64_t offset, int32_t origin);
  // 0, or -1 when truncating failed.
  int32_t (*stream_set_length)(PyObject* stream, int64_t length);
  // 0, or -1 on failure.
  int32_t (*stream_flush)(PyObject* stream);
  // Never leaves an error of its own; a pending error survives it.
  void (*stream_close)(PyObject* stream);
  // 0 for a closed stream, else the answer (1 or 0); -1 on failure.
  int32_t (*stream_readable)(PyObject* stream);
  int32_t (*stream_writable)(PyObject* stream);
  int32_t (*stream_seekable)(PyObject* stream);
  // The position, -1 on failure.
  int64_t (*stream_tell)(PyObject* stream);
  // The length; -3 closed, -2 not seekable (no error for either); -1 on failure.
  int64_t (*stream_length)(PyObject* stream);
};

}  // extern "C"

// The constant record handed to .NET inside the static callback table.
const StreamCallbacks* get_stream_callbacks();

// 1 when the stream's "closed" attribute is True, 0 when False, -1 with a
// TypeError pending otherwise.
int stream_is_closed(PyObject* stream);
