#include "module_version.h"

#include <cstring>
#include <initializer_list>
#include <structmember.h>

#include "init_errors.h"
#include "interned_names.h"

namespace {

using VersionObject = ModuleVersionObject;

int compare_parts(const ModuleVersionParts& a, const ModuleVersionParts& b) {
  const int32_t left[] = {a.major, a.minor, a.patch, a.sub};
  const int32_t right[] = {b.major, b.minor, b.patch, b.sub};
  for (int i = 0; i < 4; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}

ModuleVersionParts parts_of(const VersionObject* v) { return {v->major, v->minor, v->patch, v->sub}; }

void version_dealloc(PyObject* self) {
  Py_XDECREF(reinterpret_cast<VersionObject*>(self)->view);
  Py_TYPE(self)->tp_free(self);
}

PyObject* version_str(PyObject* self) {
  PyObject* view = reinterpret_cast<VersionObject*>(self)->view;
  Py_INCREF(view);
  return view;
}

PyObject* version_repr(PyObject* self) {
  return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, reinterpret_cast<VersionObject*>(self)->view);
}

// 32-bit FNV-1a over the four parts, each as its four bytes from the least
// significant one.
Py_hash_t version_hash(PyObject* self) {
  const auto* v = reinterpret_cast<VersionObject*>(self);
  uint32_t hash = 2166136261u;
  for (int32_t part : {v->major, v->minor, v->patch, v->sub}) {
    const uint32_t bits = static_cast<uint32_t>(part);
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (bits >> shift) & 0xFFu;
      hash *= 16777619u;
    }
  }
  Py_hash_t result = static_cast<int32_t>(hash);
  return result == -1 ? -2 : result;
}

PyObject* version_richcompare(PyObject* a, PyObject* b, int op) {
  if (Py_TYPE(a) != &ModuleVersionType || Py_TYPE(b) != &ModuleVersionType) Py_RETURN_NOTIMPLEMENTED;
  const int c = compare_parts(parts_of(reinterpret_cast<VersionObject*>(a)), parts_of(reinterpret_cast<VersionObject*>(b)));
  bool result = false;
  switch (op) {
    case Py_LT: result = c < 0; break;
    case Py_LE: result = c <= 0; break;
    case Py_EQ: result = c == 0; break;
    case Py_NE: result = c != 0; break;
    case Py_GT: result = c > 0; break;
    case Py_GE: result = c >= 0; break;
  }
  return PyBool_FromLong(result);
}

PyMemberDef version_members[] = {
    {"major", T_INT, offsetof(VersionObject, major), READONLY, nullptr},
    {"minor", T_INT, offsetof(VersionObject, minor), READONLY, nullptr},
    {"patch", T_INT, offsetof(VersionObject, patch), READONLY, nullptr},
    {"sub", T_INT, offsetof(VersionObject, sub), READONLY, nullptr},
    {"view", T_OBJECT, offsetof(VersionObject, view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

// A sibling's version value is recognised by its layout: a type named
// "<module>._ModuleVersionType" with exactly this record size, and a str view.
// Anything else is not read.
const VersionObject* as_foreign_version(PyObject* obj) {
  PyTypeObject* type = Py_TYPE(obj);
  static const char kSuffix[] = "._ModuleVersionType";
  const std::size_t name_len = std::strlen(type->tp_name);
  const std::size_t suffix_len = sizeof kSuffix - 1;
  if (name_len <= suffix_len || std::strcmp(type->tp_name + name_len - suffix_len, kSuffix) != 0) return nullptr;
  if (type->tp_basicsize != static_cast<Py_ssize_t>(sizeof(VersionObject))) return nullptr;
  const auto* v = reinterpret_cast<const VersionObject*>(obj);
  if (!v->view || !PyUnicode_Check(v->view)) return nullptr;
  return v;
}

// Reads a sibling attribute that must be a version value; NULL (no error) when
// it is missing or of another kind.
PyObject* read_version_attr(PyObject* module, PyObject* name) {
  PyObject* value = PyObject_GetAttr(module, name);
  if (!value) return nullptr;
  if (!as_foreign_version(value)) {
    Py_DECREF(value);
    return nullptr;
  }
  return value;
}

}  // namespace

PyTypeObject ModuleVersionType = {
    PyVarObject_HEAD_INIT(nullptr, 0) "varnox.tabrix._ModuleVersionType", /* tp_name */
    sizeof(VersionObject),                                                  /* tp_basicsize */
    0,                                                                      /* tp_itemsize */
    version_dealloc,                                                        /* tp_dealloc */
    0,                                                                      /* tp_vectorcall_offset */
    nullptr,                                                                /* tp_getattr */
    nullptr,                                                                /* tp_setattr */
    nullptr,                                                                /* tp_as_async */
    version_repr,                                                           /* tp_repr */
    nullptr,                                                                /* tp_as_number */
    nullptr,                                                                /* tp_as_sequence */
    nullptr,                                                                /* tp_as_mapping */
    version_hash,                                                           /* tp_hash */
    nullptr,                                                                /* tp_call */
    version_str,                                                            /* tp_str */
    nullptr,                                                                /* tp_getattro */
    nullptr,                                                                /* tp_setattro */
    nullptr,                                                                /* tp_as_buffer */
    Py_TPFLAGS_DEFAULT,                                                     /* tp_flags */
    nullptr,                                                                /* tp_doc */
    nullptr,                                                                /* tp_traverse */
    nullptr,                                                                /* tp_clear */
    version_richcompare,                                                    /* tp_richcompare */
    0,                                                                      /* tp_weaklistoffset */
    nullptr,                                                                /* tp_iter */
    nullptr,                                                                /* tp_iternext */
    nullptr,                                                                /* tp_methods */
    version_members,                                                        /* tp_members */
};

PyObject* new_module_version(int32_t major, int32_t minor, int32_t patch, int32_t sub, const char* text) {
  if (PyType_Ready(&ModuleVersionType) < 0) return nullptr;
  PyObject* view = PyUnicode_FromString(text);
  if (!view) return nullptr;
  VersionObject* v = PyObject_New(VersionObject, &ModuleVersionType);
  if (!v) {
    Py_DECREF(view);
    return nullptr;
  }
  v->major = major;
  v->minor = minor;
  v->patch = patch;
  v->sub = sub;
  v->view = view;
  return reinterpret_cast<PyObject*>(v);
}

PyObject* import_checked_dependency(const char* importer_name, const char* dependency_name,
                                    const ModuleVersionParts& required) {
  PyObject* module = PyImport_ImportModule(dependency_name);
  if (!module) {
    raise_import_error("Unable to import module dependencies. Cannot import the %s module. The module not found or "
                       "errors occurred while initializing it.",
                       dependency_name);
    return nullptr;
  }
  PyObject* version = read_version_attr(module, g_names.VERSION);
  if (!version) {
    PyErr_Clear();
    PyErr_Format(PyExc_ImportError,
                 "Unable to import module dependencies. Cannot import the %s module. The %s module found does not "
                 "have 'VERSION' attribute to check version compatibility.",
                 dependency_name, dependency_name);
    Py_DECREF(module);
    return nullptr;
  }
  const auto* v = reinterpret_cast<const VersionObject*>(version);
  if (compare_parts(required, parts_of(v)) > 0) {
    PyErr_Format(PyExc_ImportError,
                 "Unable to import module dependencies. Cannot import the %s module. The %s module found has a "
                 "version ('%U') that is lower than the referenced version of that module ('%i.%i.%i.%i').",
                 dependency_name, dependency_name, v->view, required.major, required.minor, required.patch,
                 required.sub);
    Py_DECREF(version);
    Py_DECREF(module);
    return nullptr;
  }
  PyObject* threshold = read_version_attr(module, g_names.BACKWARD_COMPATIBILITY_THRESHOLD);
  if (!threshold) {
    PyErr_Clear();
    PyErr_Format(PyExc_ImportError,
                 "Unable to import module dependencies. Cannot import the %s module. The %s module found does not "
                 "have 'BACKWARD_COMPATIBILITY_THRESHOLD' attribute to check version compatibility.",
                 dependency_name, dependency_name);
    Py_DECREF(version);
    Py_DECREF(module);
    return nullptr;
  }
  const auto* t = reinterpret_cast<const VersionObject*>(threshold);
  if (compare_parts(required, parts_of(t)) < 0) {
    PyErr_Format(PyExc_ImportError,
                 "Unable to import module dependencies. Cannot import the %s module. The installed version of the "
                 "module ('%U') is not compatible with the referenced vesion of the module ('%i.%i.%i.%i'). The "
                 "installed version of the module is not compatible with the module versions < '%U'. Update dendend "
                 "module '%s' to a latest version.",
                 dependency_name, v->view, required.major, required.minor, required.patch, required.sub, t->view,
                 importer_name);
    Py_DECREF(threshold);
    Py_DECREF(version);
    Py_DECREF(module);
    return nullptr;
  }
  Py_DECREF(threshold);
  Py_DECREF(version);
  return module;
}

PyObject* import_module_attr(const char* module_name, PyObject* attribute_name) {
  PyObject* module = PyImport_ImportModule(module_name);
  if (!module) {
    raise_import_error(
                  "Unable to import the specified module %s. The module not found or errors occurred while "
                  "initializing it.",
                  module_name);
    return nullptr;
  }
  PyObject* attr = PyObject_GetAttr(module, attribute_name);
  Py_DECREF(module);
  if (!attr) {
    raise_import_error(
                  "Unable to import the specified type %U from the module %s. The type not found or errors "
                  "occurred while initializing it.",
                  attribute_name, module_name);
  }
  return attr;
}
