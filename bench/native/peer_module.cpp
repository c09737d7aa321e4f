// _bench_peer: the same bridge members bound with pybind11, over the same
// delegates as the generated code and the floor, the way a pybind11 binding
// of this library would be written: classes holding the handle, properties
// and methods as lambdas, a .NET error pending after a call thrown as
// error_already_set.
#include <pybind11/pybind11.h>

#include "bridge_members.h"

namespace py = pybind11;

namespace {

using bench::members;
using bench::StringView;

// A .NET object held by its handle, released when the wrapper goes.
struct NetObject {
  explicit NetObject(uint64_t h) : handle(h) {}
  NetObject(const NetObject&) = delete;
  NetObject& operator=(const NetObject&) = delete;
  ~NetObject() {
    if (handle) members.free_instance(handle);
  }
  uint64_t handle;
};

struct Workbook : NetObject {
  Workbook() : NetObject(members.workbook_new()) { check(); }

  static void check() {
    if (PyErr_Occurred()) throw py::error_already_set();
  }
};

StringView view_of(const py::str& value) {
  StringView view{};
  if (!bench::view_of(value.ptr(), &view)) throw py::error_already_set();
  return view;
}

py::object object_result(PyObject* value) {
  if (PyErr_Occurred()) {
    Py_XDECREF(value);
    throw py::error_already_set();
  }
  if (!value) return py::none();
  return py::reinterpret_steal<py::object>(value);
}

std::unique_ptr<NetObject> wrapped(uint64_t handle) {
  auto owner = std::make_unique<NetObject>(handle);
  Workbook::check();
  return owner;
}

py::object g_file_formats;  // FileFormatType members by value

}  // namespace

PYBIND11_MODULE(_bench_peer, m) {
  py::class_<NetObject>(m, "Object");
  py::class_<Workbook, NetObject>(m, "Workbook")
      .def(py::init<>())
      .def_property_readonly("count_of_styles_in_pool",
                             [](const Workbook& w) {
                               const int32_t value = members.count_of_styles_in_pool(w.handle);
                               Workbook::check();
                               return value;
                             })
      .def_property(
          "file_name", [](const Workbook& w) { return object_result(members.file_name_get(w.handle)); },
          [](const Workbook& w, const py::str& value) {
            const StringView view = view_of(value);
            members.file_name_set(w.handle, &view);
            Workbook::check();
          })
      .def_property_readonly("settings", [](const Workbook& w) { return wrapped(members.settings(w.handle)); })
      .def_property_readonly("file_format",
                             [](const Workbook& w) {
                               const int32_t value = members.file_format(w.handle);
                               Workbook::check();
                               return g_file_formats[py::int_(value)];
                             })
      .def("unprotect",
           [](const Workbook& w, const py::str& password) {
             const StringView view = view_of(password);
             members.unprotect(w.handle, &view);
             Workbook::check();
           })
      .def("replace",
           [](const Workbook& w, const py::str& place_holder, const py::str& new_value) {
             const StringView a = view_of(place_holder), b = view_of(new_value);
             const int32_t value = members.replace_first(w.handle, &a, &b);
             Workbook::check();
             return value;
           })
      .def("create_style", [](const Workbook& w) { return wrapped(members.create_style(w.handle)); })
      .def_static("cell_index_to_name", [](int32_t row, int32_t column) {
        return object_result(members.cell_index_to_name(row, column));
      });
  m.def("bind", [](const std::string& wrapper_path, py::object file_formats) {
    if (!bench::bind_members(wrapper_path.c_str())) throw py::error_already_set();
    g_file_formats = std::move(file_formats);
  });
  // The interpreter may be gone when statics are destroyed: drop the dict at exit.
  py::module_::import("atexit").attr("register")(py::cpp_function([]() { g_file_formats = py::object(); }));
}
