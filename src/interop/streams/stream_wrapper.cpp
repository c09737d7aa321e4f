#include "stream_wrapper.h"

#include <algorithm>
#include <cstring>

#include "bridge_hosts.h"
#include "init_errors.h"
#include "interned_names.h"
#include "interop_plumbing.h"
#include "interop_status.h"
#include "net_call.h"
#include "scalar_converters.h"
#include "siapi_tables.h"
#include "wrapper_type.h"

// ---------------------------------------------------------------------------
// `_ShlBufferView`
//
// The lender's memory (a .NET buffer, or a one-byte cell of a stream
// callback) is valid only while the one method call runs, but Python code can
// keep the view, or a memoryview of it, for as long as it likes. So the view
// never exports the lender's memory itself: it exports a copy it owns, taken
// when the loan starts and, for a writable view, copied back when the loan
// ends. Once the loan has ended the view refuses new buffer requests;
// memoryviews taken during the call keep the view (and so its copy) alive, and
// whatever they read or write later touches only that copy.

namespace {

constexpr Py_ssize_t kInlineBytes = 16;

struct ShlBufferViewObject {
  PyObject_HEAD
  uint8_t* data;    // what the view exports: `inline_bytes` or a heap copy
  Py_ssize_t length;
  int32_t read_only;
  uint8_t* lender;  // the lender's memory while the loan lasts; null after it
  uint8_t inline_bytes[kInlineBytes];
};

ShlBufferViewObject* as_view(PyObject* obj) { return reinterpret_cast<ShlBufferViewObject*>(obj); }

int view_getbuffer(PyObject* self, Py_buffer* buffer, int flags) {
  ShlBufferViewObject* view = as_view(self);
  if (!view->lender) {
    buffer->obj = nullptr;
    PyErr_SetString(PyExc_ValueError, "the buffer view was lent for one call only and is no longer valid");
    return -1;
  }
  return PyBuffer_FillInfo(buffer, self, view->data, view->length, view->read_only, flags);
}

void view_dealloc(PyObject* self) {
  ShlBufferViewObject* view = as_view(self);
  if (view->data != view->inline_bytes) PyMem_Free(view->data);
  Py_TYPE(self)->tp_free(self);
}

PyBufferProcs view_buffer_procs = {view_getbuffer, nullptr};

}  // namespace

PyTypeObject ShlBufferView_Type = [] {
  PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
  type.tp_name = "varnox.tabrix._bindrel._interop._ShlBufferView";
  type.tp_basicsize = sizeof(ShlBufferViewObject);
  type.tp_dealloc = view_dealloc;
  type.tp_as_buffer = &view_buffer_procs;
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  return type;
}();

PyObject* shl_buffer_view_new(uint8_t* data, Py_ssize_t length, bool read_only) {
  if (!(ShlBufferView_Type.tp_flags & Py_TPFLAGS_READY) && PyType_Ready(&ShlBufferView_Type) < 0) return nullptr;
  if (!data && length > 0) {
    PyErr_SetString(PyExc_ValueError, "a buffer view needs memory to lend");
    return nullptr;
  }
  uint8_t* copy = nullptr;
  if (length > kInlineBytes) {
    copy = static_cast<uint8_t*>(PyMem_Malloc(static_cast<size_t>(length)));
    if (!copy) return PyErr_NoMemory();
  }
  ShlBufferViewObject* view = PyObject_New(ShlBufferViewObject, &ShlBufferView_Type);
  if (!view) {
    PyMem_Free(copy);
    return nullptr;
  }
  view->data = copy ? copy : view->inline_bytes;
  view->length = length;
  view->read_only = read_only ? 1 : 0;
  // A zero-length loan may come with no memory at all; the view still works.
  view->lender = data ? data : view->inline_bytes;
  if (length > 0) std::memcpy(view->data, data, static_cast<size_t>(length));
  return reinterpret_cast<PyObject*>(view);
}

void shl_buffer_view_finish(PyObject* obj) {
  ShlBufferViewObject* view = as_view(obj);
  if (!view->lender) return;
  if (!view->read_only && view->length > 0) {
    std::memcpy(view->lender, view->data, static_cast<size_t>(view->length));
  }
  view->lender = nullptr;
}

// ---------------------------------------------------------------------------
// `_StreamWrapper`

namespace {

// One delegate call moves at most this many bytes.
constexpr Py_ssize_t kMaxChunk = 2147483647;
constexpr Py_ssize_t kFirstReadSize = 1024;

StreamWrapperObject* as_stream(PyObject* obj) { return reinterpret_cast<StreamWrapperObject*>(obj); }
uint64_t stream_handle(PyObject* obj) { return as_stream(obj)->wrapper.handle; }
const SiApiStreamTable& table() { return SiApiStream_delegates(); }

// True (with ValueError pending) when the stream is closed.
bool refuse_closed(PyObject* self) {
  if (!as_stream(self)->closed) return false;
  PyErr_SetString(PyExc_ValueError, "I/O operation on closed stream");
  return true;
}

// A .NET exception arrives as a pending Python error; it wins over whatever
// the delegate returned.
bool net_failed() { return PyErr_Occurred() != nullptr; }

// The count a Read delegate returned for a request of `requested` bytes; false
// with OSError pending when it lies outside 0..requested.
bool check_read_count(int32_t count, Py_ssize_t requested) {
  if (count >= 0 && count <= requested) return true;
  PyErr_Format(PyExc_OSError, "the inner stream reported %d bytes read for a request of %zd",
               static_cast<int>(count), requested);
  return false;
}

// Read into data[0 .. count); false with an error pending.
bool read_chunk(PyObject* self, uint8_t* data, Py_ssize_t count, int32_t* got) {
  Py_ssize_t chunk = std::min(count, kMaxChunk);
  *got = table().Read(stream_handle(self), data, static_cast<int32_t>(chunk));
  if (net_failed()) return false;
  return check_read_count(*got, chunk);
}

// The type name in argument messages; None is named as itself.
const char* argument_type_name(PyObject* value) { return value == Py_None ? "None" : Py_TYPE(value)->tp_name; }

PyObject* new_bool(uint8_t flag) { return PyBool_FromLong(flag ? 1 : 0); }

// The size after `size` when a growing buffer is full, capped at `cap`.
Py_ssize_t grown_size(Py_ssize_t size, Py_ssize_t cap) {
  Py_ssize_t step;
  if (size <= 8192) {
    step = 4096;
  } else if (size <= 65536) {
    step = 2 * size;
  } else {
    step = std::max<Py_ssize_t>(size / 8, 65536);
  }
  return size > cap - step ? cap : size + step;
}

// Enlarges a full buffer; false with an error pending (the object is then
// released, as _PyBytes_Resize does on failure).
bool grow(PyObject** bytes, Py_ssize_t cap) {
  Py_ssize_t size = PyBytes_GET_SIZE(*bytes);
  if (size >= PY_SSIZE_T_MAX) {
    Py_CLEAR(*bytes);
    PyErr_SetString(PyExc_OverflowError,
                    "unbounded read returned more bytes than a Python bytes buffer can hold");
    return false;
  }
  return _PyBytes_Resize(bytes, grown_size(size, cap)) == 0;
}

uint8_t* bytes_data(PyObject* bytes) { return reinterpret_cast<uint8_t*>(PyBytes_AS_STRING(bytes)); }

// Shrinks the object to `used` bytes and hands it over; null on failure.
PyObject* finish_bytes(PyObject* bytes, Py_ssize_t used) {
  if (used != PyBytes_GET_SIZE(bytes) && _PyBytes_Resize(&bytes, used) < 0) return nullptr;
  return bytes;
}

// Reads until the end of the data, or until `limit` bytes when it is 0 or
// more; with `one_line`, only up to and including the first newline: bytes
// read past it are given back by seeking the inner stream back over them.
// The buffer starts small and grows as data arrives, so a large limit costs
// nothing up front.
PyObject* read_growing(PyObject* self, Py_ssize_t limit, bool one_line) {
  Py_ssize_t cap = limit >= 0 ? limit : PY_SSIZE_T_MAX;
  PyObject* bytes = PyBytes_FromStringAndSize(nullptr, std::min(cap, kFirstReadSize));
  if (!bytes) return nullptr;
  Py_ssize_t used = 0, line_end = -1;
  for (;;) {
    Py_ssize_t free_space = PyBytes_GET_SIZE(bytes) - used;
    int32_t got = 0;
    if (!read_chunk(self, bytes_data(bytes) + used, free_space, &got)) {
      Py_DECREF(bytes);
      return nullptr;
    }
    if (got == 0) break;
    const void* newline = one_line ? std::memchr(bytes_data(bytes) + used, '\n', static_cast<size_t>(got)) : nullptr;
    used += got;
    if (newline) {
      line_end = static_cast<const uint8_t*>(newline) - bytes_data(bytes) + 1;
      break;
    }
    if (used == limit) break;
    if (used < PyBytes_GET_SIZE(bytes)) continue;
    if (!grow(&bytes, cap)) return nullptr;  // grow has released the buffer
  }
  if (line_end < 0) return finish_bytes(bytes, used);
  Py_ssize_t overshoot = used - line_end;
  if (overshoot > 0) {
    table().Seek(stream_handle(self), -static_cast<int64_t>(overshoot), 1);
    if (net_failed()) {
      Py_DECREF(bytes);
      return nullptr;
    }
  }
  return finish_bytes(bytes, line_end);
}

// CanSeek must answer true for the operations that seek back.
bool require_seekable(PyObject* self) {
  uint8_t can_seek = table().CanSeek(stream_handle(self));
  if (net_failed()) {
    raise_chained(PyExc_TypeError,
                  "the operation supported only for seekable inner streams. an exception was thrown during "
                  "'CanSeek' check");
    return false;
  }
  if (!can_seek) {
    PyErr_SetString(PyExc_TypeError,
                    "the operation supported only for seekable inner streams. the inner stream is not seekable");
    return false;
  }
  return true;
}

// One line of at most `limit` bytes (no limit when negative).
PyObject* read_line(PyObject* self, Py_ssize_t limit) { return read_growing(self, limit, true); }

// At most one positional argument. The stream methods word this refusal
// with the plural ending even for their bound of 1: "read() takes at most 1
// arguments (2 given)".
bool refuse_more_than_one(Py_ssize_t given, const char* name) {
  if (given <= 1) return false;
  PyErr_Format(PyExc_TypeError, "%.150s%s takes %s %d argument%s (%zd given)", name, "()", "at most", 1, "s",
               given);
  return true;
}

// The optional size argument of read, readline and readlines: -1 by default.
bool parse_size_arg(PyObject* args, const char* name, Py_ssize_t* size) {
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  if (refuse_more_than_one(given, name)) return false;
  *size = -1;
  return given == 0 || parse_optional_index_arg(args, size);
}

// Writes the whole buffer of `b` (one Write call even when it is empty) and
// stores its length in *written.
bool write_buffer(PyObject* self, PyObject* b, Py_ssize_t* written) {
  Py_buffer buffer;
  // A simple buffer: an exporter that cannot give its bytes as one run
  // (a strided memoryview) counts as no bytes-like object.
  if (PyObject_GetBuffer(b, &buffer, PyBUF_SIMPLE) < 0) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "write argument must be bytes-like object, not '%s'", argument_type_name(b));
    return false;
  }
  // An exporter may still hand out a non-contiguous layout for a simple request.
  if (!PyBuffer_IsContiguous(&buffer, 'C')) {
    PyBuffer_Release(&buffer);
    PyErr_Format(PyExc_TypeError, "write argument must be contiguous buffer, not '%s'", Py_TYPE(b)->tp_name);
    return false;
  }
  const uint8_t* data = static_cast<const uint8_t*>(buffer.buf);
  Py_ssize_t remaining = buffer.len;
  *written = buffer.len;
  do {
    Py_ssize_t chunk = std::min(remaining, kMaxChunk);
    table().Write(stream_handle(self), data, static_cast<int32_t>(chunk));
    if (net_failed()) {
      PyBuffer_Release(&buffer);
      return false;
    }
    data += chunk;
    remaining -= chunk;
  } while (remaining > 0);
  PyBuffer_Release(&buffer);
  return true;
}

PyObject* stream_close(PyObject* self, PyObject*) {
  StreamWrapperObject* stream = as_stream(self);
  if (!stream->closed) {
    table().Close(stream->wrapper.handle);
    stream->closed = 1;
    if (net_failed()) return nullptr;
  }
  Py_RETURN_NONE;
}

PyObject* stream_flush(PyObject* self, PyObject*) {
  if (refuse_closed(self)) return nullptr;
  table().Flush(stream_handle(self));
  if (net_failed()) return nullptr;
  Py_RETURN_NONE;
}

PyObject* ask_flag(PyObject* self, siapi::StreamFlagFn member) {
  if (refuse_closed(self)) return nullptr;
  uint8_t answer = member(stream_handle(self));
  if (net_failed()) return nullptr;
  return new_bool(answer);
}

PyObject* stream_readable(PyObject* self, PyObject*) { return ask_flag(self, table().CanRead); }
PyObject* stream_seekable(PyObject* self, PyObject*) { return ask_flag(self, table().CanSeek); }
PyObject* stream_writable(PyObject* self, PyObject*) { return ask_flag(self, table().CanWrite); }

PyObject* stream_tell(PyObject* self, PyObject*) {
  if (refuse_closed(self)) return nullptr;
  int64_t position = table().Position(stream_handle(self));
  if (net_failed()) return nullptr;
  return PyLong_FromLongLong(position);
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
  int64_t offset = 0;
  int whence = 0;
  if (!PyArg_ParseTuple(args, "O&|i:seek", convert_int64_arg, &offset, &whence)) return nullptr;
  if (whence < 0 || whence > 2) {
    PyErr_Format(PyExc_ValueError, "invalid whence (%i, should be 0, 1 or 2)", whence);
    return nullptr;
  }
  if (whence == 0 && offset < 0) {
    PyErr_Format(PyExc_ValueError, "negative seek value %zd", static_cast<Py_ssize_t>(offset));
    return nullptr;
  }
  if (refuse_closed(self)) return nullptr;
  int64_t position = table().Seek(stream_handle(self), offset, whence);
  if (net_failed()) return nullptr;
  return PyLong_FromLongLong(position);
}

PyObject* stream_truncate(PyObject* self, PyObject* args) {
  Py_ssize_t given = PyTuple_GET_SIZE(args);
  if (refuse_more_than_one(given, "truncate")) return nullptr;
  uint8_t use_position = 1;
  int64_t size = 0;
  if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
    if (!convert_int64_arg(PyTuple_GET_ITEM(args, 0), &size)) return nullptr;
    use_position = 0;
  }
  if (refuse_closed(self)) return nullptr;
  int64_t length = table().SetLength(stream_handle(self), use_position, size);
  if (net_failed()) return nullptr;
  return PyLong_FromLongLong(length);
}

PyObject* stream_write(PyObject* self, PyObject* b) {
  if (refuse_closed(self)) return nullptr;
  Py_ssize_t written = 0;
  if (!write_buffer(self, b, &written)) return nullptr;
  return PyLong_FromSsize_t(written);
}

PyObject* stream_writelines(PyObject* self, PyObject* lines) {
  if (refuse_closed(self)) return nullptr;
  PyObject* iterator = PyObject_GetIter(lines);
  if (!iterator) return nullptr;
  while (PyObject* item = PyIter_Next(iterator)) {
    Py_ssize_t written = 0;
    bool ok = !refuse_closed(self) && write_buffer(self, item, &written);
    Py_DECREF(item);
    if (!ok) break;
  }
  Py_DECREF(iterator);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

PyObject* stream_readline(PyObject* self, PyObject* args) {
  Py_ssize_t size;
  if (!parse_size_arg(args, "readline", &size)) return nullptr;
  if (refuse_closed(self) || !require_seekable(self)) return nullptr;
  return read_line(self, size);
}

PyObject* stream_iter(PyObject* self) {
  if (refuse_closed(self) || !require_seekable(self)) return nullptr;
  Py_INCREF(self);
  return self;
}

PyObject* stream_iternext(PyObject* self) {
  PyObject* line = read_line(self, -1);
  if (line && PyBytes_GET_SIZE(line) == 0) Py_CLEAR(line);
  return line;
}

PyObject* stream_readlines(PyObject* self, PyObject* args) {
  Py_ssize_t hint;
  if (!parse_size_arg(args, "readlines", &hint)) return nullptr;
  if (refuse_closed(self) || !require_seekable(self)) return nullptr;
  PyObject* list = PyList_New(0);
  if (!list) return nullptr;
  if (hint <= 0) {
    PyObject* done = PyObject_CallMethodObjArgs(list, g_names.extend, self, nullptr);
    if (!done) {
      Py_DECREF(list);
      return nullptr;
    }
    Py_DECREF(done);
    return list;
  }
  PyObject* iterator = PyObject_GetIter(self);
  if (!iterator) {
    Py_DECREF(list);
    return nullptr;
  }
  Py_ssize_t total = 0;
  while (PyObject* line = PyIter_Next(iterator)) {
    total += PyBytes_GET_SIZE(line);
    int appended = PyList_Append(list, line);
    Py_DECREF(line);
    if (appended < 0 || total >= hint) break;
  }
  Py_DECREF(iterator);
  if (PyErr_Occurred()) {
    Py_DECREF(list);
    return nullptr;
  }
  return list;
}

PyObject* stream_readinto(PyObject* self, PyObject* b) {
  if (refuse_closed(self)) return nullptr;
  Py_buffer buffer;
  if (PyObject_GetBuffer(b, &buffer, PyBUF_WRITABLE) < 0) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "readinto argument must be read-write bytes-like object, not '%s'",
                 argument_type_name(b));
    return nullptr;
  }
  if (!PyBuffer_IsContiguous(&buffer, 'C')) {
    PyBuffer_Release(&buffer);
    PyErr_Format(PyExc_TypeError, "readinto argument must be read-write contiguous buffer, not '%s'",
                 Py_TYPE(b)->tp_name);
    return nullptr;
  }
  uint8_t* data = static_cast<uint8_t*>(buffer.buf);
  Py_ssize_t total = 0;
  for (;;) {
    Py_ssize_t chunk = std::min(buffer.len - total, kMaxChunk);
    int32_t got = 0;
    if (!read_chunk(self, data + total, chunk, &got)) {
      PyBuffer_Release(&buffer);
      return nullptr;
    }
    total += got;
    if (got < chunk || total == buffer.len) break;
  }
  PyBuffer_Release(&buffer);
  return PyLong_FromSsize_t(total);
}

PyObject* stream_read(PyObject* self, PyObject* args) {
  Py_ssize_t size;
  if (!parse_size_arg(args, "read", &size)) return nullptr;
  if (refuse_closed(self)) return nullptr;
  if (size < 0) return read_growing(self, -1, false);
  if (size > kMaxChunk) return read_growing(self, size, false);
  PyObject* bytes = PyBytes_FromStringAndSize(nullptr, size);
  if (!bytes) return nullptr;
  int32_t got = 0;
  if (!read_chunk(self, bytes_data(bytes), size, &got)) {
    Py_DECREF(bytes);
    return nullptr;
  }
  return finish_bytes(bytes, got);
}

PyObject* stream_readall(PyObject* self, PyObject*) {
  if (refuse_closed(self)) return nullptr;
  return read_growing(self, -1, false);
}

PyObject* stream_fileno(PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "fileno method is not supported");
  return nullptr;
}

PyObject* stream_isatty(PyObject* self, PyObject*) {
  if (refuse_closed(self)) return nullptr;
  Py_RETURN_FALSE;
}

PyObject* stream_exit(PyObject* self, PyObject*) {
  net_call(object_host_dispose, stream_handle(self));
  as_stream(self)->closed = 1;
  if (net_failed()) return nullptr;
  Py_RETURN_NONE;
}

PyObject* stream_get_closed(PyObject* self, void*) { return new_bool(as_stream(self)->closed != 0); }

PyMethodDef stream_methods[] = {
    {"close", stream_close, METH_NOARGS, nullptr},
    {"flush", stream_flush, METH_NOARGS, nullptr},
    {"readable", stream_readable, METH_NOARGS, nullptr},
    {"seekable", stream_seekable, METH_NOARGS, nullptr},
    {"writable", stream_writable, METH_NOARGS, nullptr},
    {"tell", stream_tell, METH_NOARGS, nullptr},
    {"seek", stream_seek, METH_VARARGS, nullptr},
    {"truncate", stream_truncate, METH_VARARGS, nullptr},
    {"write", stream_write, METH_O, nullptr},
    {"writelines", stream_writelines, METH_O, nullptr},
    {"readline", stream_readline, METH_VARARGS, nullptr},
    {"readlines", stream_readlines, METH_VARARGS, nullptr},
    {"readinto", stream_readinto, METH_O, nullptr},
    {"read", stream_read, METH_VARARGS, nullptr},
    {"readall", stream_readall, METH_NOARGS, nullptr},
    {"fileno", stream_fileno, METH_NOARGS, nullptr},
    {"isatty", stream_isatty, METH_NOARGS, nullptr},
    VARNOX_GET_TYPE_METHOD,
    VARNOX_ENTER_METHOD,
    {"__exit__", stream_exit, METH_VARARGS, nullptr},
    VARNOX_INTEROP_PLUMBING_METHODS(StreamWrapper),
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef stream_getset[] = {
    {"closed", stream_get_closed, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

PyTypeObject StreamWrapper_Type = shapes::make_wrapper_type(
    {"varnox.tabrix._bindrel._interop._StreamWrapper", false, nullptr, StreamWrapper_new, wrapper_init_forbidden,
     stream_methods, stream_getset, stream_iter, nullptr, nullptr, stream_iternext, /*own_repr=*/false,
     sizeof(StreamWrapperObject)});
