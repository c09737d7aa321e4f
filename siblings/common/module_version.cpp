#include "module_version.h"

#include <structmember.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "module_version_layout.h"
#include "pyref.h"

namespace siblings {
namespace {

static_assert(sizeof(int) == sizeof(int32_t), "T_INT members read the 32-bit parts");

PyTypeObject VersionType = {PyVarObject_HEAD_INIT(nullptr, 0)};

ModuleVersionObject* as_version(PyObject* self) { return reinterpret_cast<ModuleVersionObject*>(self); }

void version_dealloc(PyObject* self) {
  Py_XDECREF(as_version(self)->view);
  Py_TYPE(self)->tp_free(self);
}

PyObject* version_repr(PyObject* self) {
  return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, as_version(self)->view);
}

PyObject* version_str(PyObject* self) {
  PyObject* view = as_version(self)->view;
  Py_INCREF(view);
  return view;
}

PyMemberDef version_members[] = {
    {cname("major"), T_INT, offsetof(ModuleVersionObject, major), READONLY, nullptr},
    {cname("minor"), T_INT, offsetof(ModuleVersionObject, minor), READONLY, nullptr},
    {cname("patch"), T_INT, offsetof(ModuleVersionObject, patch), READONLY, nullptr},
    {cname("sub"), T_INT, offsetof(ModuleVersionObject, sub), READONLY, nullptr},
    {cname("view"), T_OBJECT, offsetof(ModuleVersionObject, view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

// No constructor (tp_new stays NULL), no subclassing, no garbage collection.
int version_type_ready(const char* type_name) {
  if (VersionType.tp_flags & Py_TPFLAGS_READY) return 0;
  VersionType.tp_name = type_name;
  VersionType.tp_basicsize = sizeof(ModuleVersionObject);
  VersionType.tp_dealloc = version_dealloc;
  VersionType.tp_repr = version_repr;
  VersionType.tp_str = version_str;
  VersionType.tp_flags = Py_TPFLAGS_DEFAULT;
  VersionType.tp_members = version_members;
  return PyType_Ready(&VersionType);
}

// One part: an optional sign and at least one digit, within 32 bits, ended by
// `end`. Advances `p` past the end character.
bool parse_part(const char*& p, char end, int32_t* out) {
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return false;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > INT64_C(2147483648)) return false;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || *p != end) return false;
  ++p;
  *out = static_cast<int32_t>(value);
  return true;
}

bool parse_version(const char* text, int32_t parts[4]) {
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (!parse_part(p, i < 3 ? '.' : '\0', &parts[i])) return false;
  }
  return true;
}

PyObject* new_version(const int32_t parts[4], const char* text) {
  Ref view(PyUnicode_FromString(text));
  if (!view) return nullptr;
  PyObject* self = VersionType.tp_alloc(&VersionType, 0);
  if (self == nullptr) return nullptr;
  ModuleVersionObject* v = as_version(self);
  v->major = parts[0];
  v->minor = parts[1];
  v->patch = parts[2];
  v->sub = parts[3];
  v->view = view.release();
  return self;
}

}  // namespace

int add_version_attributes(PyObject* module, const char* type_name, const char* upper_name) {
  struct Attr {
    const char* name;
    const char* env_suffix;
    const char* default_text;
  };
  static const Attr attrs[] = {
      {"VERSION", "_VERSION", "24.5.3.0"},
      {"_BACKWARD_COMPATIBILITY_THRESHOLD", "_THRESHOLD", "23.1.0.0"},
  };
  if (version_type_ready(type_name) < 0) return -1;
  for (const Attr& attr : attrs) {
    const std::string env_name = std::string("VARNOX_STANDIN_") + upper_name + attr.env_suffix;
    const char* text = std::getenv(env_name.c_str());
    if (text == nullptr || *text == '\0') text = attr.default_text;
    int32_t parts[4];
    if (!parse_version(text, parts)) {
      PyErr_Format(PyExc_ValueError, "%s: '%s' is not a version of four 32-bit integers separated by '.'",
                   env_name.c_str(), text);
      return -1;
    }
    if (add_to_module(module, attr.name, new_version(parts, text)) < 0) return -1;
  }
  return 0;
}

}  // namespace siblings
