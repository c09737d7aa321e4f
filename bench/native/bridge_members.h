// The bridge members the call-path benchmark reaches without the module: bound
// by assembly, class and member name through the wrapper library the process
// already loaded (import varnox.tabrix first), exactly as the module binds
// them. Shared by the hand-written floor and the pybind11 peer, so that both
// call the very delegates the generated code calls.
#pragma once

#include <Python.h>
#include <dlfcn.h>

#include <cstdint>

namespace bench {

// The argument and result records the bridge members take, laid out as the
// module lays them out.
struct StringView {
  int32_t length;
  int32_t width;
  const void* data;
};

struct ReturnedRef {
  uint64_t handle;
  uint64_t type_key;
};

struct Members {
  uint64_t (*workbook_new)();
  int32_t (*count_of_styles_in_pool)(uint64_t);
  PyObject* (*file_name_get)(uint64_t);
  void (*file_name_set)(uint64_t, const StringView*);
  uint64_t (*settings)(uint64_t);
  int32_t (*file_format)(uint64_t);
  void (*unprotect)(uint64_t, const StringView*);
  int32_t (*replace_first)(uint64_t, const StringView*, const StringView*);
  int32_t (*replace_last)(uint64_t, const StringView*, const StringView*, uint64_t);
  uint64_t (*create_style)(uint64_t);
  PyObject* (*cell_index_to_name)(int32_t, int32_t);
  uint64_t (*replace_options_new)();
  void (*free_instance)(uint64_t);
  int32_t (*list_length)(uint64_t);
  int32_t (*list_item)(uint64_t, int32_t, PyObject**);
  int32_t (*array_length)(uint64_t);
  int32_t (*array_item)(uint64_t, int32_t, PyObject**);
  int32_t (*get_enumerator)(uint64_t, ReturnedRef*);
  int32_t (*move_next)(uint64_t, PyObject**);
  uint64_t (*cells_get)(uint64_t, int32_t, int32_t);
  void (*put_bool)(uint64_t, uint8_t);
  void (*put_int)(uint64_t, int32_t);
  void (*put_double)(uint64_t, double);
  void (*put_string)(uint64_t, const StringView*);
  PyObject* (*cell_value)(uint64_t);
};

inline Members members{};

namespace detail {

constexpr const char* kAssembly = "BdrInterop.Varnox.Tabrix";
constexpr const char* kWorkbook = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB";
constexpr const char* kHelper = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_TabrixHe_68546835";
constexpr const char* kReplaceOptions = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_ReplaceO_8F4C3EEB";
constexpr const char* kCells = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Cells_968CBA03";
constexpr const char* kCell = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Cell_5539E32F";
constexpr const char* kExchange = "Varnox.Bindrel.Interop.ExchangeHost";
constexpr const char* kCntCollection = "Varnox.Bindrel.Interop.SiApiCntCollection";
constexpr const char* kCntList = "Varnox.Bindrel.Interop.SiApiCntList";
constexpr const char* kArray = "Varnox.Bindrel.Interop.SiApiArray";
constexpr const char* kEnumerable = "Varnox.Bindrel.Interop.SiApiEnumerable";
constexpr const char* kEnumerator = "Varnox.Bindrel.Interop.SiApiEnumerator";

using CreateDelegate = int32_t (*)(const char*, const char*, const char*, void**);

template <class F>
bool bind(CreateDelegate create, const char* type_name, const char* member, F* slot) {
  void* address = nullptr;
  const int32_t rc = create(kAssembly, type_name, member, &address);
  if (rc != 0 || !address) {
    PyErr_Format(PyExc_OSError, "cannot bind %s.%s: 0x%08x", type_name, member, static_cast<unsigned>(rc));
    return false;
  }
  *slot = reinterpret_cast<F>(address);
  return true;
}

}  // namespace detail

// Binds every member through the wrapper library at `wrapper_path`; false
// with OSError pending.
inline bool bind_members(const char* wrapper_path) {
  using namespace detail;
  void* library = dlopen(wrapper_path, RTLD_NOW | RTLD_NOLOAD);
  if (!library) {
    PyErr_Format(PyExc_OSError, "the wrapper library %s is not loaded (import varnox.tabrix first)", wrapper_path);
    return false;
  }
  auto create = reinterpret_cast<CreateDelegate>(dlsym(library, "ostrane_create_delegate"));
  dlclose(library);  // the module's own load keeps it in the process
  if (!create) {
    PyErr_SetString(PyExc_OSError, "the wrapper library has no ostrane_create_delegate");
    return false;
  }
  Members& m = members;
  return bind(create, kWorkbook, "ctor_000_Workbook", &m.workbook_new) &&
         bind(create, kWorkbook, "get_CountOfStylesInPool", &m.count_of_styles_in_pool) &&
         bind(create, kWorkbook, "get_FileName", &m.file_name_get) &&
         bind(create, kWorkbook, "set_FileName", &m.file_name_set) &&
         bind(create, kWorkbook, "get_Settings", &m.settings) &&
         bind(create, kWorkbook, "get_FileFormat", &m.file_format) &&
         bind(create, kWorkbook, "call_000_Unprotect", &m.unprotect) &&
         bind(create, kWorkbook, "call_000_Replace", &m.replace_first) &&
         bind(create, kWorkbook, "call_008_Replace", &m.replace_last) &&
         bind(create, kWorkbook, "call_000_CreateStyle", &m.create_style) &&
         bind(create, kHelper, "call_000_CellIndexToName", &m.cell_index_to_name) &&
         bind(create, kReplaceOptions, "ctor_000_ReplaceOptions", &m.replace_options_new) &&
         bind(create, kExchange, "FreeInstance", &m.free_instance) &&
         bind(create, kCntCollection, "SqLength", &m.list_length) &&
         bind(create, kCntList, "SqGetItem", &m.list_item) &&
         bind(create, kArray, "SqLength", &m.array_length) &&
         bind(create, kArray, "SqGetItem", &m.array_item) &&
         bind(create, kEnumerable, "GetEnumerator", &m.get_enumerator) &&
         bind(create, kEnumerator, "MoveNext", &m.move_next) &&
         bind(create, kCells, "call_000_Get", &m.cells_get) &&
         bind(create, kCell, "call_000_PutValue", &m.put_bool) &&
         bind(create, kCell, "call_001_PutValue", &m.put_int) &&
         bind(create, kCell, "call_002_PutValue", &m.put_double) &&
         bind(create, kCell, "call_005_PutValue", &m.put_string) &&
         bind(create, kCell, "get_Value", &m.cell_value);
}

// The view of a str's own storage, as the bridge members take it; false with
// TypeError for anything else.
inline bool view_of(PyObject* value, StringView* view) {
  if (!PyUnicode_Check(value)) {
    PyErr_SetString(PyExc_TypeError, "a str is required");
    return false;
  }
  const Py_ssize_t length = PyUnicode_GET_LENGTH(value);
  if (length > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "the str is too long for a .NET string");
    return false;
  }
  view->length = static_cast<int32_t>(length);
  view->width = static_cast<int32_t>(PyUnicode_KIND(value));
  view->data = PyUnicode_DATA(value);
  return true;
}

}  // namespace bench
