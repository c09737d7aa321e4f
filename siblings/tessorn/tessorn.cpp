// varnox.tessorn stand-in: BytesAsStream, a bytes-backed binary file object
// that deliberately derives from no class of the io module (varnox.tabrix's
// stream argument test accepts it by name). Its behaviour follows io.BytesIO.
#include "python_compat.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "module_version.h"
#include "pyref.h"

namespace {

using siblings::cname;

struct StreamObject {
  PyObject_HEAD
  std::string data;  // constructed in tp_new, destroyed in tp_dealloc
  Py_ssize_t pos;
  bool closed;
};

PyTypeObject StreamType = {PyVarObject_HEAD_INIT(nullptr, 0)};

StreamObject* as_stream(PyObject* self) { return reinterpret_cast<StreamObject*>(self); }

// Runs `fn`; a failed allocation becomes MemoryError. Whether `fn` completed.
template <typename Fn>
bool guarded(Fn fn) {
  try {
    fn();
    return true;
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::length_error&) {
    PyErr_NoMemory();
  }
  return false;
}

bool check_open(PyObject* self) {
  if (!as_stream(self)->closed) return true;
  PyErr_SetString(PyExc_ValueError, "I/O operation on closed file.");
  return false;
}

Py_ssize_t stream_size(PyObject* self) { return static_cast<Py_ssize_t>(as_stream(self)->data.size()); }

// An optional size argument: None (or absent) gives `fallback`; any other
// value is taken or refused as the interpreter's io.BytesIO does.
bool optional_size(PyObject* arg, Py_ssize_t fallback, Py_ssize_t* out) {
  if (arg == nullptr || arg == Py_None) {
    *out = fallback;
    return true;
  }
#if VARNOX_PY_IO_SIZE_BY_INDEX
  if (!PyIndex_Check(arg)) {
    PyErr_Format(PyExc_TypeError, "argument should be integer or None, not '%.200s'", Py_TYPE(arg)->tp_name);
    return false;
  }
  const Py_ssize_t value = PyNumber_AsSsize_t(arg, PyExc_OverflowError);
#else
  if (!PyLong_Check(arg)) {
    PyErr_Format(PyExc_TypeError, "integer argument expected, got '%.200s'", Py_TYPE(arg)->tp_name);
    return false;
  }
  const Py_ssize_t value = PyLong_AsSsize_t(arg);
#endif
  if (value == -1 && PyErr_Occurred()) return false;
  *out = value;
  return true;
}

PyObject* stream_new(PyTypeObject* type, PyObject*, PyObject*) {
  PyObject* self = type->tp_alloc(type, 0);
  if (self == nullptr) return nullptr;
  new (&as_stream(self)->data) std::string();
  return self;
}

void stream_dealloc(PyObject* self) {
  as_stream(self)->data.~basic_string();
  Py_TYPE(self)->tp_free(self);
}

// BytesAsStream(initial=b""): any bytes-like object (or None); the position is 0.
int stream_init(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* kwlist[] = {"initial", nullptr};
  PyObject* initial = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|O:BytesAsStream", const_cast<char**>(kwlist), &initial)) return -1;
  StreamObject* s = as_stream(self);
  Py_buffer view;
  view.buf = nullptr;
  view.len = 0;
  const bool have_view = initial != nullptr && initial != Py_None;
  if (have_view && PyObject_GetBuffer(initial, &view, PyBUF_SIMPLE) < 0) return -1;
  const bool ok = guarded([&] { s->data.assign(static_cast<const char*>(view.buf), view.len); });
  if (have_view) PyBuffer_Release(&view);
  if (!ok) return -1;
  s->pos = 0;
  s->closed = false;
  return 0;
}

PyObject* stream_read(PyObject* self, PyObject* args) {
  PyObject* size_arg = nullptr;
  Py_ssize_t size;
  if (!PyArg_ParseTuple(args, "|O:read", &size_arg) || !check_open(self) || !optional_size(size_arg, -1, &size))
    return nullptr;
  StreamObject* s = as_stream(self);
  Py_ssize_t available = stream_size(self) - s->pos;
  if (available < 0) available = 0;
  if (size < 0 || size > available) size = available;
  PyObject* result = PyBytes_FromStringAndSize(s->data.data() + (size > 0 ? s->pos : 0), size);
  if (result != nullptr) s->pos += size;
  return result;
}

PyObject* stream_readinto(PyObject* self, PyObject* target) {
  if (!check_open(self)) return nullptr;
  Py_buffer view;
  if (PyObject_GetBuffer(target, &view, PyBUF_WRITABLE) < 0) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "readinto() argument must be read-write bytes-like object, not %.50s",
                 Py_TYPE(target)->tp_name);
    return nullptr;
  }
  StreamObject* s = as_stream(self);
  Py_ssize_t count = stream_size(self) - s->pos;
  if (count < 0) count = 0;
  if (count > view.len) count = view.len;
  if (count > 0) std::memcpy(view.buf, s->data.data() + s->pos, count);
  PyBuffer_Release(&view);
  s->pos += count;
  return PyLong_FromSsize_t(count);
}

PyObject* stream_write(PyObject* self, PyObject* source) {
  if (!check_open(self)) return nullptr;
  Py_buffer view;
  if (PyObject_GetBuffer(source, &view, PyBUF_SIMPLE) < 0) return nullptr;
  StreamObject* s = as_stream(self);
  const Py_ssize_t count = view.len;
  bool ok = true;
  if (count > 0) {
    if (s->pos > PY_SSIZE_T_MAX - count) {
      PyErr_SetString(PyExc_OverflowError, "new position too large");
      ok = false;
    } else {
      const Py_ssize_t end = s->pos + count;
      ok = guarded([&] {
        if (end > stream_size(self)) s->data.resize(end, '\0');  // a gap after a seek past the end is zeros
        std::memcpy(&s->data[s->pos], view.buf, count);
      });
      if (ok) s->pos = end;
    }
  }
  PyBuffer_Release(&view);
  return ok ? PyLong_FromSsize_t(count) : nullptr;
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
  Py_ssize_t offset;
  int whence = 0;
  if (!PyArg_ParseTuple(args, "n|i:seek", &offset, &whence) || !check_open(self)) return nullptr;
  StreamObject* s = as_stream(self);
  if (whence < 0 || whence > 2) {
    PyErr_Format(PyExc_ValueError, "invalid whence (%i, should be 0, 1 or 2)", whence);
    return nullptr;
  }
  if (whence == 0 && offset < 0) {
    PyErr_Format(PyExc_ValueError, "negative seek value %zd", offset);
    return nullptr;
  }
  const Py_ssize_t origin = whence == 0 ? 0 : whence == 1 ? s->pos : stream_size(self);
  if (offset > 0 && origin > PY_SSIZE_T_MAX - offset) {
    PyErr_SetString(PyExc_OverflowError, "new position too large");
    return nullptr;
  }
  const Py_ssize_t position = origin + offset;
  s->pos = position < 0 ? 0 : position;
  return PyLong_FromSsize_t(s->pos);
}

PyObject* stream_tell(PyObject* self, PyObject*) {
  if (!check_open(self)) return nullptr;
  return PyLong_FromSsize_t(as_stream(self)->pos);
}

// truncate(size=None): cuts the data to `size` (the position when None); the
// position stays; returns the size.
PyObject* stream_truncate(PyObject* self, PyObject* args) {
  PyObject* size_arg = nullptr;
  Py_ssize_t size;
  if (!PyArg_ParseTuple(args, "|O:truncate", &size_arg) || !check_open(self) ||
      !optional_size(size_arg, as_stream(self)->pos, &size))
    return nullptr;
  if (size < 0) {
    PyErr_Format(PyExc_ValueError, "negative size value %zd", size);
    return nullptr;
  }
  if (size < stream_size(self)) as_stream(self)->data.resize(size);
  return PyLong_FromSsize_t(size);
}

PyObject* stream_flush(PyObject* self, PyObject*) {
  if (!check_open(self)) return nullptr;
  Py_RETURN_NONE;
}

PyObject* stream_close(PyObject* self, PyObject*) {
  StreamObject* s = as_stream(self);
  s->closed = true;
  std::string().swap(s->data);
  s->pos = 0;
  Py_RETURN_NONE;
}

PyObject* stream_true_while_open(PyObject* self, PyObject*) {
  if (!check_open(self)) return nullptr;
  Py_RETURN_TRUE;
}

PyObject* stream_getvalue(PyObject* self, PyObject*) {
  if (!check_open(self)) return nullptr;
  const std::string& data = as_stream(self)->data;
  return PyBytes_FromStringAndSize(data.data(), static_cast<Py_ssize_t>(data.size()));
}

PyObject* stream_enter(PyObject* self, PyObject*) {
  if (!check_open(self)) return nullptr;
  Py_INCREF(self);
  return self;
}

PyObject* stream_exit(PyObject* self, PyObject*) { return stream_close(self, nullptr); }

PyObject* stream_closed(PyObject* self, void*) { return PyBool_FromLong(as_stream(self)->closed); }

PyMethodDef stream_methods[] = {
    {"read", stream_read, METH_VARARGS, "read(size=-1): up to size bytes (all that remain when negative or None)."},
    {"readinto", stream_readinto, METH_O, "readinto(b): fills the writable bytes-like b; returns the count."},
    {"write", stream_write, METH_O, "write(b): writes the bytes-like b at the position; returns the count."},
    {"seek", stream_seek, METH_VARARGS, "seek(offset, whence=0): moves the position; returns it."},
    {"tell", stream_tell, METH_NOARGS, "The position."},
    {"truncate", stream_truncate, METH_VARARGS, "truncate(size=None): cuts the data to size (the position)."},
    {"flush", stream_flush, METH_NOARGS, "Does nothing (on an open stream)."},
    {"close", stream_close, METH_NOARGS, "Closes the stream and drops its data."},
    {"readable", stream_true_while_open, METH_NOARGS, "True."},
    {"writable", stream_true_while_open, METH_NOARGS, "True."},
    {"seekable", stream_true_while_open, METH_NOARGS, "True."},
    {"getvalue", stream_getvalue, METH_NOARGS, "All the data as bytes."},
    {"__enter__", stream_enter, METH_NOARGS, nullptr},
    {"__exit__", stream_exit, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef stream_getset[] = {
    {cname("closed"), stream_closed, nullptr, cname("Whether the stream is closed."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

int ready_stream_type() {
  if (StreamType.tp_flags & Py_TPFLAGS_READY) return 0;
  StreamType.tp_name = "varnox.tessorn.BytesAsStream";
  StreamType.tp_doc = "BytesAsStream(initial=b\"\"): a binary file object over bytes in memory.";
  StreamType.tp_basicsize = sizeof(StreamObject);
  StreamType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  StreamType.tp_new = stream_new;
  StreamType.tp_init = stream_init;
  StreamType.tp_dealloc = stream_dealloc;
  StreamType.tp_methods = stream_methods;
  StreamType.tp_getset = stream_getset;
  return PyType_Ready(&StreamType);
}

PyModuleDef tessorn_module = {
    PyModuleDef_HEAD_INIT, "varnox.tessorn", "A bytes-backed stream (stand-in for the varnox.tabrix build and tests).",
    -1, nullptr,
};

PyObject* init_module() {
  if (ready_stream_type() < 0) return nullptr;
  siblings::Ref module(PyModule_Create(&tessorn_module));
  if (!module) return nullptr;
  if (siblings::add_version_attributes(module.get(), "varnox.tessorn._ModuleVersionType", "TESSORN") < 0 ||
      siblings::add_type(module.get(), "BytesAsStream", &StreamType) < 0)
    return nullptr;
  return module.release();
}

}  // namespace

PyMODINIT_FUNC PyInit_tessorn(void) { return init_module(); }
