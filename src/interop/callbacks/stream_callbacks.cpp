#include "stream_callbacks.h"

#include "init_errors.h"
#include "interned_names.h"
#include "py_ref.h"
#include "scalar_converters.h"
#include "stream_wrapper.h"

namespace {

// Calls `method(view)` over the bytes at `data`; the view is unusable once the
// call has returned. A new reference to the result, or null.
PyObject* call_with_view(PyObject* stream, PyObject* method, uint8_t* data, int32_t count, bool read_only) {
  if (count < 0) {
    PyErr_Format(PyExc_ValueError, "negative byte count (%d) for a stream transfer", static_cast<int>(count));
    return nullptr;
  }
  PyRef view(shl_buffer_view_new(data, count, read_only));
  if (!view) return nullptr;
  PyObject* result = PyObject_CallMethodObjArgs(stream, method, view.get(), nullptr);
  shl_buffer_view_finish(view.get());
  return result;
}

// The count a write() returned: None (a raw stream that would block) gives
// 0; anything else must be an integer of 32 bits. 1 with *out set, 0 with an
// error pending.
int written_count(PyObject* result, int32_t* out) {
  if (result == Py_None) {
    *out = 0;
    return 1;
  }
  return convert_int32_arg(result, out);
}

// The count a readinto() returned, as written_count, except for None: a
// non-blocking stream that has no data yet. That is not the end of the data,
// so every read takes it as an error; reading it as a count of 0 would end
// .NET's read early and silently lose the rest.
int read_count(PyObject* result, int32_t* out) {
  if (result == Py_None) {
    PyErr_SetString(PyExc_OSError, "no bytes are available for reading");
    return 0;
  }
  return convert_int32_arg(result, out);
}

// An exact bool result: 1 or 0; -1 with TypeError pending. Takes it over.
int32_t take_bool(PyObject* result) {
  uint8_t value = 0;
  int ok = convert_bool_arg(result, &value);
  Py_DECREF(result);
  return ok ? value : -1;
}

// A 64-bit integer result, or -1 on failure. Takes it over.
int64_t take_int64(PyObject* result) {
  if (!result) return -1;
  int64_t value = 0;
  int ok = convert_int64_arg(result, &value);
  Py_DECREF(result);
  return ok ? value : -1;
}

PyObject* call0(PyObject* stream, PyObject* method) {
  return PyObject_CallMethodObjArgs(stream, method, nullptr);
}

PyObject* call_int64_args(PyObject* stream, PyObject* method, int64_t first, const int32_t* second) {
  PyObject* a = PyLong_FromLongLong(first);
  if (!a) return nullptr;
  PyObject* b = nullptr;
  if (second) {
    b = PyLong_FromLong(*second);
    if (!b) {
      Py_DECREF(a);
      return nullptr;
    }
  }
  PyObject* result = PyObject_CallMethodObjArgs(stream, method, a, b, nullptr);
  Py_DECREF(a);
  Py_XDECREF(b);
  return result;
}

int32_t stream_write(PyObject* stream, const uint8_t* data, int32_t count) {
  // The view is read-only: nothing writes through this pointer.
  PyRef result(call_with_view(stream, g_names.write, const_cast<uint8_t*>(data), count, true));
  int32_t written = 0;
  if (!result || !written_count(result.get(), &written)) return -1;
  return written;
}

int32_t stream_write_byte(PyObject* stream, int32_t value) {
  uint8_t cell = static_cast<uint8_t>(value & 0xFF);
  return stream_write(stream, &cell, 1);
}

int32_t stream_readinto(PyObject* stream, uint8_t* buffer, int32_t count) {
  PyRef result(call_with_view(stream, g_names.readinto, buffer, count, false));
  int32_t read = 0;
  if (!result || !read_count(result.get(), &read)) return -1;
  return read;
}

// A one-byte read has only two sound counts: 0 (the end of the data) and 1.
// Any other count leaves the cell meaning nothing, so it is refused with the
// message .NET gives when a read of several bytes reports such a count.
int32_t stream_read_byte(PyObject* stream) {
  uint8_t cell = 0;
  PyRef result(call_with_view(stream, g_names.readinto, &cell, 1, false));
  int32_t read = 0;
  if (!result || !read_count(result.get(), &read)) return -2;
  if (read == 0) return -1;
  if (read != 1) {
    PyErr_Format(PyExc_OSError, "The Python stream reported %d bytes for a transfer of 1.", static_cast<int>(read));
    return -2;
  }
  return cell;
}

int64_t stream_seek(PyObject* stream, int64_t offset, int32_t origin) {
  return take_int64(call_int64_args(stream, g_names.seek, offset, &origin));
}

int32_t stream_set_length(PyObject* stream, int64_t length) {
  PyObject* result = call_int64_args(stream, g_names.truncate, length, nullptr);
  if (!result) return -1;
  Py_DECREF(result);
  // Keep the position inside the new length; the truncation itself stands
  // whatever happens from here on.
  PyObject* told = call0(stream, g_names.tell);
  int64_t position = 0;
  bool known = told && convert_int64_arg(told, &position);
  Py_XDECREF(told);
  if (!known) {
    PyErr_Clear();
    return 0;
  }
  if (position >= 0 && length >= 0 && position > length) {
    const int32_t from_begin = 0;
    PyObject* moved = call_int64_args(stream, g_names.seek, length, &from_begin);
    if (moved) {
      Py_DECREF(moved);
    } else {
      PyErr_Clear();
    }
  }
  return 0;
}

int32_t stream_flush(PyObject* stream) {
  PyObject* result = call0(stream, g_names.flush);
  if (!result) return -1;
  Py_DECREF(result);
  return 0;
}

void stream_close(PyObject* stream) {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyObject* result = call0(stream, g_names.close);
  if (result) {
    Py_DECREF(result);
  } else {
    PyErr_WriteUnraisable(stream);
  }
  PyErr_Restore(type, value, traceback);
}

// readable(), writable() or seekable(); a closed stream can do none of them.
int32_t stream_can(PyObject* stream, PyObject* method) {
  int closed = stream_is_closed(stream);
  if (closed < 0) return -1;
  if (closed) return 0;
  PyObject* result = call0(stream, method);
  if (!result) return -1;
  return take_bool(result);
}

int32_t stream_readable(PyObject* stream) { return stream_can(stream, g_names.readable); }
int32_t stream_writable(PyObject* stream) { return stream_can(stream, g_names.writable); }
int32_t stream_seekable(PyObject* stream) { return stream_can(stream, g_names.seekable); }

int64_t stream_tell(PyObject* stream) { return take_int64(call0(stream, g_names.tell)); }

constexpr int64_t kLengthClosed = -3;
constexpr int64_t kLengthNotSeekable = -2;

// Measures by seeking to the end and back; -1 with an error pending, else the
// length or one of the two answers above.
int64_t measure_length(PyObject* stream) {
  PyObject* seekable = call0(stream, g_names.seekable);
  if (!seekable) return -1;
  int32_t can_seek = take_bool(seekable);
  if (can_seek < 0) return -1;
  if (!can_seek) return kLengthNotSeekable;

  const int32_t from_current = 1, from_end = 2;
  PyObject* current = call_int64_args(stream, g_names.seek, 0, &from_current);
  if (!current) return -1;
  PyObject* end = call_int64_args(stream, g_names.seek, 0, &from_end);
  if (!end) {
    Py_DECREF(current);
    return -1;
  }
  PyObject* restored = PyObject_CallMethodObjArgs(stream, g_names.seek, current, nullptr);
  Py_DECREF(current);
  if (!restored) {
    Py_DECREF(end);
    return -1;
  }
  Py_DECREF(restored);
  int64_t length = 0;
  int ok = convert_int64_arg(end, &length);
  Py_DECREF(end);
  return ok ? length : -1;
}

int64_t stream_length(PyObject* stream) {
  int closed = stream_is_closed(stream);
  if (closed < 0) return -1;
  if (closed) return kLengthClosed;
  int64_t length = measure_length(stream);
  if (length == -1 && PyErr_Occurred()) {
    raise_chained(PyExc_TypeError, "While calculating the length of the stream, an error occurred.");
    return -1;
  }
  return length;
}

const StreamCallbacks kStreamCallbacks = {
    stream_write,    stream_write_byte, stream_readinto, stream_read_byte, stream_seek,
    stream_set_length, stream_flush,    stream_close,    stream_readable,  stream_writable,
    stream_seekable, stream_tell,       stream_length,
};

}  // namespace

const StreamCallbacks* get_stream_callbacks() { return &kStreamCallbacks; }

int stream_is_closed(PyObject* stream) {
  PyObject* closed = PyObject_GetAttr(stream, g_names.closed);
  if (closed) {
    uint8_t value = 0;
    int ok = convert_bool_arg(closed, &value);
    Py_DECREF(closed);
    if (ok) return value ? 1 : 0;
  }
  raise_chained(PyExc_TypeError, "An error occurred while checking if the stream is closed");
  return -1;
}
