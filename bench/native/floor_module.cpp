// _bench_floor: the floor of the call-path benchmark. Minimal hand-written
// C-API members (PyGetSetDef getters and setters, METH_FASTCALL methods)
// making the same delegate calls into the same bridge members as the
// generated code, with no conversion beyond what each value needs; each
// method again as `<name>_tuple` under the generated methods' own convention
// (METH_VARARGS | METH_KEYWORDS), over the same body; the bare
// delegate calls in a C loop (the bridge's own cost); and C loops over a
// collection making the delegate calls and creating the elements the
// module's indexing and iteration make.
#include <cstring>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else  // without valgrind's headers the counting requests do nothing
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

#include "bridge_members.h"
#include "python_compat.h"

namespace {

using bench::members;
using bench::StringView;

// A .NET object held by its handle, released when the object goes.
struct Handle {
  PyObject_HEAD
  uint64_t handle;
};

void handle_dealloc(PyObject* self) {
  const uint64_t handle = reinterpret_cast<Handle*>(self)->handle;
  if (handle) members.free_instance(handle);
  Py_TYPE(self)->tp_free(self);
}

uint64_t handle_of(PyObject* self) { return reinterpret_cast<Handle*>(self)->handle; }

PyTypeObject Object_Type = {PyVarObject_HEAD_INIT(nullptr, 0) "_bench_floor.Object"};
PyTypeObject Workbook_Type = {PyVarObject_HEAD_INIT(nullptr, 0) "_bench_floor.Workbook"};
PyTypeObject Cell_Type = {PyVarObject_HEAD_INIT(nullptr, 0) "_bench_floor.Cell"};

// A new wrapper of `type` over a handle a member returned; a pending .NET
// error releases the handle.
PyObject* wrap(uint64_t handle, PyTypeObject* type) {
  if (PyErr_Occurred()) {
    if (handle) members.free_instance(handle);
    return nullptr;
  }
  if (!handle) Py_RETURN_NONE;
  PyObject* self = type->tp_alloc(type, 0);
  if (!self) {
    members.free_instance(handle);
    return nullptr;
  }
  reinterpret_cast<Handle*>(self)->handle = handle;
  return self;
}

PyObject* object_result(PyObject* value) {
  if (PyErr_Occurred()) {
    Py_XDECREF(value);
    return nullptr;
  }
  if (!value) Py_RETURN_NONE;
  return value;
}

PyObject* int_result(int32_t value) {
  if (PyErr_Occurred()) return nullptr;
  return PyLong_FromLong(value);
}

// FileFormatType members by value, handed over by `bind`.
PyObject* g_file_formats = nullptr;

PyObject* workbook_new(PyTypeObject* type, PyObject*, PyObject*) {
  return wrap(members.workbook_new(), type);
}

PyObject* get_count_of_styles_in_pool(PyObject* self, void*) {
  return int_result(members.count_of_styles_in_pool(handle_of(self)));
}

PyObject* get_file_name(PyObject* self, void*) { return object_result(members.file_name_get(handle_of(self))); }

int set_file_name(PyObject* self, PyObject* value, void*) {
  if (!value) {
    PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
    return -1;
  }
  StringView view{-1, 0, nullptr};
  if (value != Py_None && !bench::view_of(value, &view)) return -1;
  members.file_name_set(handle_of(self), &view);
  return PyErr_Occurred() ? -1 : 0;
}

PyObject* get_settings(PyObject* self, void*) { return wrap(members.settings(handle_of(self)), &Object_Type); }

PyObject* get_file_format(PyObject* self, void*) {
  const int32_t value = members.file_format(handle_of(self));
  if (PyErr_Occurred()) return nullptr;
  PyObject* key = PyLong_FromLong(value);
  if (!key) return nullptr;
  PyObject* member = PyDict_GetItemWithError(g_file_formats, key);
  Py_DECREF(key);
  if (!member) {
    if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "%d is not a FileFormatType", value);
    return nullptr;
  }
  Py_INCREF(member);
  return member;
}

bool check_args(Py_ssize_t given, Py_ssize_t expected, const char* name) {
  if (given == expected) return true;
  PyErr_Format(PyExc_TypeError, "%s() takes exactly %zd arguments (%zd given)", name, expected, given);
  return false;
}

// The bodies of the methods take their positional arguments as an array and
// the name their errors give; each has two entries: the METH_FASTCALL one,
// which passes the interpreter's array on, and `<name>_tuple`, which takes
// the argument tuple (and keyword dict) of METH_VARARGS | METH_KEYWORDS and
// passes the tuple's items on. The second pays what the generated methods
// pay for their convention and no more: their floor under it.
using Body = PyObject* (*)(PyObject* self, PyObject* const* args, Py_ssize_t nargs, const char* name);

template <Body body>
PyObject* tuple_call(PyObject* self, PyObject* args, PyObject* kwargs, const char* name) {
  if (kwargs && PyDict_GET_SIZE(kwargs)) return PyErr_Format(PyExc_TypeError, "%s() takes no keyword arguments", name);
  return body(self, &PyTuple_GET_ITEM(args, 0), PyTuple_GET_SIZE(args), name);
}

// The two entries of the method `name` over `name##_body`.
#define VARNOX_FLOOR_ENTRIES(name)                                                   \
  PyObject* name(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {          \
    return name##_body(self, args, nargs, #name);                                    \
  }                                                                                  \
  PyObject* name##_tuple(PyObject* self, PyObject* args, PyObject* kwargs) {         \
    return tuple_call<name##_body>(self, args, kwargs, #name "_tuple");              \
  }

PyObject* unprotect_body(PyObject* self, PyObject* const* args, Py_ssize_t nargs, const char* name) {
  StringView password;
  if (!check_args(nargs, 1, name) || !bench::view_of(args[0], &password)) return nullptr;
  members.unprotect(handle_of(self), &password);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

VARNOX_FLOOR_ENTRIES(unprotect)

PyObject* replace_body(PyObject* self, PyObject* const* args, Py_ssize_t nargs, const char* name) {
  StringView place_holder, new_value;
  if (!check_args(nargs, 2, name) || !bench::view_of(args[0], &place_holder) || !bench::view_of(args[1], &new_value))
    return nullptr;
  return int_result(members.replace_first(handle_of(self), &place_holder, &new_value));
}

VARNOX_FLOOR_ENTRIES(replace)

// The last overload's form: (str, str, ReplaceOptions).
PyObject* replace_with_options_body(PyObject* self, PyObject* const* args, Py_ssize_t nargs, const char* name) {
  StringView place_holder, new_value;
  if (!check_args(nargs, 3, name) || !bench::view_of(args[0], &place_holder) || !bench::view_of(args[1], &new_value))
    return nullptr;
  if (Py_TYPE(args[2]) != &Object_Type) {
    PyErr_SetString(PyExc_TypeError, "options must be a ReplaceOptions");
    return nullptr;
  }
  return int_result(members.replace_last(handle_of(self), &place_holder, &new_value, handle_of(args[2])));
}

VARNOX_FLOOR_ENTRIES(replace_with_options)

PyObject* create_style_body(PyObject* self, PyObject* const*, Py_ssize_t nargs, const char* name) {
  if (!check_args(nargs, 0, name)) return nullptr;
  return wrap(members.create_style(handle_of(self)), &Object_Type);
}

// METH_NOARGS: the interpreter has checked that there are no arguments.
PyObject* create_style(PyObject* self, PyObject*) { return create_style_body(self, nullptr, 0, "create_style"); }

PyObject* create_style_tuple(PyObject* self, PyObject* args, PyObject* kwargs) {
  return tuple_call<create_style_body>(self, args, kwargs, "create_style_tuple");
}

bool int32_arg(PyObject* value, int32_t* out) {
  const long number = PyLong_AsLong(value);
  if (number == -1 && PyErr_Occurred()) return false;
  if (number < INT32_MIN || number > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "the value is out of the INT32 range");
    return false;
  }
  *out = static_cast<int32_t>(number);
  return true;
}

PyObject* cell_index_to_name_body(PyObject*, PyObject* const* args, Py_ssize_t nargs, const char* name) {
  int32_t row, column;
  if (!check_args(nargs, 2, name) || !int32_arg(args[0], &row) || !int32_arg(args[1], &column)) return nullptr;
  return object_result(members.cell_index_to_name(row, column));
}

VARNOX_FLOOR_ENTRIES(cell_index_to_name)

// Cell.put_value of the values a sheet is filled with: a bool, an int, a
// float or a str, each sent to its own overload's member by its exact type.
PyObject* put_value_body(PyObject* self, PyObject* const* args, Py_ssize_t nargs, const char* name) {
  if (!check_args(nargs, 1, name)) return nullptr;
  PyObject* value = args[0];
  const uint64_t h = handle_of(self);
  if (PyBool_Check(value)) {
    members.put_bool(h, value == Py_True);
  } else if (PyLong_CheckExact(value)) {
    int32_t number;
    if (!int32_arg(value, &number)) return nullptr;
    members.put_int(h, number);
  } else if (PyFloat_CheckExact(value)) {
    members.put_double(h, PyFloat_AS_DOUBLE(value));
  } else {
    StringView text;
    if (!bench::view_of(value, &text)) return nullptr;
    members.put_string(h, &text);
  }
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

VARNOX_FLOOR_ENTRIES(put_value)
#undef VARNOX_FLOOR_ENTRIES

PyObject* get_cell_value(PyObject* self, void*) { return object_result(members.cell_value(handle_of(self))); }

PyGetSetDef cell_getset[] = {
    {"value", get_cell_value, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// A method table's entry point of any calling convention, as PyMethodDef holds it.
template <typename Function>
PyCFunction entry(Function function) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

constexpr int TUPLE_CALL = METH_VARARGS | METH_KEYWORDS;

PyMethodDef cell_methods[] = {
    {"put_value", entry(put_value), METH_FASTCALL, nullptr},
    {"put_value_tuple", entry(put_value_tuple), TUPLE_CALL, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef workbook_getset[] = {
    {"count_of_styles_in_pool", get_count_of_styles_in_pool, nullptr, nullptr, nullptr},
    {"file_name", get_file_name, set_file_name, nullptr, nullptr},
    {"settings", get_settings, nullptr, nullptr, nullptr},
    {"file_format", get_file_format, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef workbook_methods[] = {
    {"unprotect", entry(unprotect), METH_FASTCALL, nullptr},
    {"unprotect_tuple", entry(unprotect_tuple), TUPLE_CALL, nullptr},
    {"replace", entry(replace), METH_FASTCALL, nullptr},
    {"replace_tuple", entry(replace_tuple), TUPLE_CALL, nullptr},
    {"replace_with_options", entry(replace_with_options), METH_FASTCALL, nullptr},
    {"replace_with_options_tuple", entry(replace_with_options_tuple), TUPLE_CALL, nullptr},
    {"create_style", create_style, METH_NOARGS, nullptr},
    {"create_style_tuple", entry(create_style_tuple), TUPLE_CALL, nullptr},
    {"cell_index_to_name", entry(cell_index_to_name), METH_FASTCALL | METH_STATIC, nullptr},
    {"cell_index_to_name_tuple", entry(cell_index_to_name_tuple), TUPLE_CALL | METH_STATIC, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Module functions.

PyObject* bind(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (!check_args(nargs, 2, "bind")) return nullptr;
  const char* path = PyUnicode_AsUTF8(args[0]);
  if (!path || !bench::bind_members(path)) return nullptr;
  Py_INCREF(args[1]);
  Py_XSETREF(g_file_formats, args[1]);
  Py_RETURN_NONE;
}

PyObject* replace_options(PyObject*, PyObject*) { return wrap(members.replace_options_new(), &Object_Type); }

void release(uint64_t handle) {
  if (handle) members.free_instance(handle);
}

bool count_arg(PyObject* value, Py_ssize_t* count) {
  *count = PyLong_AsSsize_t(value);
  return !(*count == -1 && PyErr_Occurred());
}

// cell_block(cells, rows, columns): a list of floor Cells over the cells of
// rows x columns from the top left corner, each holding a handle of its own;
// `cells` is the module's Cells object, whose handle is only read.
PyObject* cell_block(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  Py_ssize_t rows = 0, columns = 0;
  if (!check_args(nargs, 3, "cell_block") || !count_arg(args[1], &rows) || !count_arg(args[2], &columns))
    return nullptr;
  const uint64_t cells = handle_of(args[0]);  // the module's wrappers share the floor's record layout
  PyObject* block = PyList_New(0);
  for (Py_ssize_t r = 0; block && r < rows; ++r) {
    for (Py_ssize_t c = 0; c < columns; ++c) {
      PyObject* cell = wrap(members.cells_get(cells, static_cast<int32_t>(r), static_cast<int32_t>(c)), &Cell_Type);
      if (!cell || PyList_Append(block, cell) < 0) {
        Py_XDECREF(cell);
        Py_CLEAR(block);
        break;
      }
      Py_DECREF(cell);
    }
  }
  return block;
}

// The bare delegate calls: bare(case, workbook, count) calls the case's
// bridge member `count` times with prepared arguments and nothing around the
// call but what keeps the process sound (results released). The cell cases
// take a block of floor Cells in place of the workbook.
PyObject* bare(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  Py_ssize_t count = 0;
  if (!check_args(nargs, 3, "bare") || !count_arg(args[2], &count)) return nullptr;
  const char* name = PyUnicode_AsUTF8(args[0]);
  if (!name) return nullptr;
  const bool on_workbook = Py_TYPE(args[1]) == &Workbook_Type;
  // The cell cases take a block of floor Cells and go round it.
  PyObject* block = PyList_CheckExact(args[1]) && PyList_GET_SIZE(args[1]) ? args[1] : nullptr;
  const uint64_t h = on_workbook ? handle_of(args[1]) : block ? 0 : PyLong_AsUnsignedLongLong(args[1]);
  if (PyErr_Occurred()) return nullptr;
  auto cell = [block](Py_ssize_t i) { return handle_of(PyList_GET_ITEM(block, i % PyList_GET_SIZE(block))); };
  const char16_t text[] = u"book.xlsx";
  const StringView view{9, 2, text};
  const StringView other{1, 2, u"p"};
  uint64_t options = 0;
  auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("replace_last")) options = members.replace_options_new();
  for (Py_ssize_t i = 0; i < count; ++i) {
    if (is("int32")) {
      members.count_of_styles_in_pool(h);
    } else if (is("str_read")) {
      Py_XDECREF(members.file_name_get(h));
    } else if (is("str_write")) {
      members.file_name_set(h, &view);
    } else if (is("object_read")) {
      release(members.settings(h));
    } else if (is("enum_read")) {
      members.file_format(h);
    } else if (is("one_argument")) {
      members.unprotect(h, &view);
    } else if (is("replace_first")) {
      members.replace_first(h, &other, &view);
    } else if (is("replace_last")) {
      members.replace_last(h, &other, &view, options);
    } else if (is("returned_object")) {
      release(members.create_style(h));
    } else if (is("static")) {
      Py_XDECREF(members.cell_index_to_name(1, 2));
    } else if (block && is("put_value")) {
      // The block's values in turn: an int, a float, a str.
      switch (i % 3) {
        case 0:
          members.put_int(cell(i), static_cast<int32_t>(i));
          break;
        case 1:
          members.put_double(cell(i), 0.5);
          break;
        default:
          members.put_string(cell(i), &view);
      }
    } else if (block && is("cell_value")) {
      Py_XDECREF(members.cell_value(cell(i)));
    } else if (is("list_length")) {
      members.list_length(h);
    } else if (is("list_item") || is("array_item")) {
      PyObject* item = nullptr;
      (is("list_item") ? members.list_item : members.array_item)(h, 0, &item);
      Py_XDECREF(item);
    } else {
      PyErr_Format(PyExc_ValueError, "no bare case '%s'", name);
      break;
    }
  }
  if (options) members.free_instance(options);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

// The C loop of indexing: index_loop(handle, count, is_array) reads items
// 0..count-1 of a collection (SiApiCntList) or array (SiApiArray), each a
// new element object built as the module's indexing builds it.
PyObject* index_loop(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  Py_ssize_t count = 0;
  if (!check_args(nargs, 3, "index_loop") || !count_arg(args[1], &count)) return nullptr;
  const uint64_t h = PyLong_AsUnsignedLongLong(args[0]);
  if (PyErr_Occurred()) return nullptr;
  auto item_of = PyObject_IsTrue(args[2]) ? members.array_item : members.list_item;
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* item = nullptr;
    const int32_t status = item_of(h, static_cast<int32_t>(i), &item);
    if (status != 0 || !item || PyErr_Occurred()) {
      Py_XDECREF(item);
      if (!PyErr_Occurred()) PyErr_Format(PyExc_IndexError, "item %zd: status %d", i, status);
      return nullptr;
    }
    Py_DECREF(item);
  }
  Py_RETURN_NONE;
}

// The C loop of iteration: iter_loop(handle) enumerates the collection to
// its end; the number of items.
PyObject* iter_loop(PyObject*, PyObject* value) {
  const uint64_t h = PyLong_AsUnsignedLongLong(value);
  if (PyErr_Occurred()) return nullptr;
  bench::ReturnedRef enumerator{0, 0};
  if (members.get_enumerator(h, &enumerator) < 0 || PyErr_Occurred()) {
    if (enumerator.handle) members.free_instance(enumerator.handle);
    return nullptr;
  }
  Py_ssize_t count = 0;
  for (;;) {
    PyObject* item = nullptr;
    const int32_t status = members.move_next(enumerator.handle, &item);
    if (status != 0 || !item || PyErr_Occurred()) {
      Py_XDECREF(item);
      break;
    }
    Py_DECREF(item);
    ++count;
  }
  members.free_instance(enumerator.handle);
  if (PyErr_Occurred()) return nullptr;
  return PyLong_FromSsize_t(count);
}

// The floor of len(): the length delegate of a collection handle.
PyObject* length(PyObject*, PyObject* value) {
  const uint64_t h = PyLong_AsUnsignedLongLong(value);
  if (PyErr_Occurred()) return nullptr;
  return int_result(members.list_length(h));
}

// Instruction counting under callgrind (no-ops elsewhere): counting(True)
// zeroes the counters and starts collecting, counting(False) stops and
// writes the counts of the segment under `label`.
PyObject* counting(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (!check_args(nargs, 2, "counting")) return nullptr;
  const int on = PyObject_IsTrue(args[0]);
  const char* label = PyUnicode_AsUTF8(args[1]);
  if (on < 0 || !label) return nullptr;
  if (on) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
  } else {
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label);
  }
  Py_RETURN_NONE;
}

PyMethodDef module_methods[] = {
    {"counting", entry(counting), METH_FASTCALL, nullptr},
    {"bind", entry(bind), METH_FASTCALL, nullptr},
    {"replace_options", replace_options, METH_NOARGS, nullptr},
    {"cell_block", entry(cell_block), METH_FASTCALL, nullptr},
    {"bare", entry(bare), METH_FASTCALL, nullptr},
    {"index_loop", entry(index_loop), METH_FASTCALL, nullptr},
    {"iter_loop", iter_loop, METH_O, nullptr},
    {"length", length, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_bench_floor", nullptr, -1, module_methods};

bool ready(PyTypeObject* type, newfunc tp_new, PyGetSetDef* getset, PyMethodDef* methods) {
  type->tp_basicsize = sizeof(Handle);
  type->tp_flags = Py_TPFLAGS_DEFAULT;
  type->tp_dealloc = handle_dealloc;
  type->tp_new = tp_new;
  type->tp_getset = getset;
  type->tp_methods = methods;
  return PyType_Ready(type) == 0;
}

}  // namespace

PyMODINIT_FUNC PyInit__bench_floor() {
  if (!ready(&Object_Type, nullptr, nullptr, nullptr) || !ready(&Cell_Type, nullptr, cell_getset, cell_methods) ||
      !ready(&Workbook_Type, workbook_new, workbook_getset, workbook_methods))
    return nullptr;
  PyObject* module = PyModule_Create(&module_def);
  if (!module) return nullptr;
  Py_INCREF(&Workbook_Type);
  if (PyModule_AddObject(module, "Workbook", reinterpret_cast<PyObject*>(&Workbook_Type)) < 0) {
    Py_DECREF(&Workbook_Type);
    Py_DECREF(module);
    return nullptr;
  }
  return module;
}
