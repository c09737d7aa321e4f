// varnox.kelvash stand-in: the drawing values varnox.tabrix takes and gives
// (Color, Size, the image, text, drawing2d and printing kinds), each with its
// capsule of a converter (slot 0) and a builder (slot 1).
#include "python_compat.h"
#include <structmember.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "handle_object.h"
#include "module_version.h"
#include "pyref.h"

namespace {

using siblings::cname;
using siblings::Ref;

// The text after the last '.' (a class or capsule attribute name).
const char* last_name(const char* dotted) {
  const char* dot = std::strrchr(dotted, '.');
  return dot ? dot + 1 : dotted;
}

// The converters' refusal; returns 0, the converter result for failure.
int raise_cant_build(const char* what, PyObject* obj) {
  PyErr_Format(PyExc_TypeError, "can't build %s from '%.200s'", what, Py_TYPE(obj)->tp_name);
  return 0;
}

// ---------------------------------------------------------------------------
// Color and Size: immutable values over an 8-byte native record.

struct KelvashColor {
  uint32_t argb;
  uint16_t known_color;
  uint16_t state;  // bit 0: has a value; the empty color is all zero
};
constexpr uint16_t kColorHasValue = 1;

struct KelvashSize {
  int32_t width;
  int32_t height;
};

struct ColorObject {
  PyObject_HEAD
  KelvashColor record;
};

struct SizeObject {
  PyObject_HEAD
  KelvashSize record;
};

static_assert(sizeof(KelvashColor) == 8 && sizeof(KelvashSize) == 8, "native records are 8 bytes");

PyTypeObject ColorType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject SizeType = {PyVarObject_HEAD_INIT(nullptr, 0)};

template <typename Object>
auto& record_of(PyObject* self) {
  return reinterpret_cast<Object*>(self)->record;
}

template <typename Object, PyTypeObject* Type>
PyObject* new_record_object(const decltype(Object::record)& record) {
  PyObject* self = Type->tp_alloc(Type, 0);
  if (self != nullptr) record_of<Object>(self) = record;
  return self;
}

template <typename Object, PyTypeObject* Type>
PyObject* record_richcompare(PyObject* self, PyObject* other, int op) {
  if ((op != Py_EQ && op != Py_NE) || !PyObject_TypeCheck(other, Type)) Py_RETURN_NOTIMPLEMENTED;
  const bool equal =
      std::memcmp(&record_of<Object>(self), &record_of<Object>(other), sizeof(Object::record)) == 0;
  if (equal == (op == Py_EQ)) Py_RETURN_TRUE;
  Py_RETURN_FALSE;
}

template <typename Object>
Py_hash_t record_hash(PyObject* self) {
  uint64_t bits;
  std::memcpy(&bits, &record_of<Object>(self), sizeof bits);
  const Py_hash_t hash = static_cast<Py_hash_t>(bits ^ (bits >> 29));
  return hash == -1 ? -2 : hash;
}

// Capsule slot 0: fills the caller's record from an instance; an "O&" converter.
template <typename Object, PyTypeObject* Type>
int record_converter(PyObject* obj, void* record) {
  if (!PyObject_TypeCheck(obj, Type)) return raise_cant_build(last_name(Type->tp_name), obj);
  std::memcpy(record, &record_of<Object>(obj), sizeof(Object::record));
  return 1;
}

// Capsule slot 1: a new instance from a record.
template <typename Object, PyTypeObject* Type>
PyObject* record_builder(const void* record) {
  if (record == nullptr) {
    PyErr_Format(PyExc_SystemError, "%s builder called without a record", Type->tp_name);
    return nullptr;
  }
  decltype(Object::record) value;
  std::memcpy(&value, record, sizeof value);
  return new_record_object<Object, Type>(value);
}

// Color() is the empty color; others come from from_argb or the builder.
PyObject* color_new(PyTypeObject*, PyObject* args, PyObject* kwds) {
  static const char* kwlist[] = {nullptr};
  if (!PyArg_ParseTupleAndKeywords(args, kwds, ":Color", const_cast<char**>(kwlist))) return nullptr;
  return new_record_object<ColorObject, &ColorType>(KelvashColor{0, 0, 0});
}

bool color_component(PyObject* arg, const char* name, uint32_t* out) {
  Ref index(PyNumber_Index(arg));
  if (!index) return false;
  const long value = PyLong_AsLong(index.get());
  if (value == -1 && PyErr_Occurred()) return false;
  if (value < 0 || value > 255) {
    PyErr_Format(PyExc_ValueError, "%s must be in the range 0..255, got %ld", name, value);
    return false;
  }
  *out = static_cast<uint32_t>(value);
  return true;
}

// from_argb(argb) with one 32-bit value (signed or unsigned), or from_argb(a, r, g, b).
PyObject* color_from_argb(PyObject*, PyObject* args) {
  const Py_ssize_t count = PyTuple_GET_SIZE(args);
  uint32_t argb = 0;
  if (count == 1) {
    Ref index(PyNumber_Index(PyTuple_GET_ITEM(args, 0)));
    if (!index) return nullptr;
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(index.get(), &overflow);
    if (value == -1 && PyErr_Occurred()) return nullptr;
    if (overflow != 0 || value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) {
      PyErr_SetString(PyExc_OverflowError, "argb must fit in 32 bits");
      return nullptr;
    }
    argb = static_cast<uint32_t>(value);
  } else if (count == 4) {
    static const char* const names[] = {"a", "r", "g", "b"};
    for (Py_ssize_t i = 0; i < 4; ++i) {
      uint32_t part;
      if (!color_component(PyTuple_GET_ITEM(args, i), names[i], &part)) return nullptr;
      argb = (argb << 8) | part;
    }
  } else {
    PyErr_Format(PyExc_TypeError, "from_argb() takes 1 or 4 arguments (%zd given)", count);
    return nullptr;
  }
  return new_record_object<ColorObject, &ColorType>(KelvashColor{argb, 0, kColorHasValue});
}

PyObject* color_to_argb(PyObject* self, PyObject*) {
  return PyLong_FromUnsignedLong(record_of<ColorObject>(self).argb);
}

PyObject* color_component_get(PyObject* self, void* shift) {
  const uint32_t argb = record_of<ColorObject>(self).argb;
  return PyLong_FromUnsignedLong((argb >> reinterpret_cast<uintptr_t>(shift)) & 0xFF);
}

PyObject* color_is_empty(PyObject* self, void*) {
  return PyBool_FromLong((record_of<ColorObject>(self).state & kColorHasValue) == 0);
}

PyObject* color_repr(PyObject* self) {
  const KelvashColor& c = record_of<ColorObject>(self);
  if ((c.state & kColorHasValue) == 0) return PyUnicode_FromString("Color [Empty]");
  return PyUnicode_FromFormat("Color [A=%u, R=%u, G=%u, B=%u]", unsigned(c.argb >> 24), unsigned(c.argb >> 16 & 0xFF),
                              unsigned(c.argb >> 8 & 0xFF), unsigned(c.argb & 0xFF));
}

PyMethodDef color_methods[] = {
    {"from_argb", color_from_argb, METH_VARARGS | METH_STATIC,
     "from_argb(argb) or from_argb(a, r, g, b): the color of a 32-bit ARGB value or of its four parts."},
    {"to_argb", color_to_argb, METH_NOARGS, "The 32-bit ARGB value (0 for the empty color)."},
    {nullptr, nullptr, 0, nullptr},
};

void* component_shift(uintptr_t shift) { return reinterpret_cast<void*>(shift); }

PyGetSetDef color_getset[] = {
    {cname("a"), color_component_get, nullptr, cname("Alpha, 0 to 255."), component_shift(24)},
    {cname("r"), color_component_get, nullptr, cname("Red, 0 to 255."), component_shift(16)},
    {cname("g"), color_component_get, nullptr, cname("Green, 0 to 255."), component_shift(8)},
    {cname("b"), color_component_get, nullptr, cname("Blue, 0 to 255."), component_shift(0)},
    {cname("is_empty"), color_is_empty, nullptr, cname("Whether this is the empty color."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* size_new(PyTypeObject*, PyObject* args, PyObject* kwds) {
  static const char* kwlist[] = {"width", "height", nullptr};
  KelvashSize size{0, 0};
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|ii:Size", const_cast<char**>(kwlist), &size.width, &size.height))
    return nullptr;
  return new_record_object<SizeObject, &SizeType>(size);
}

PyObject* size_repr(PyObject* self) {
  const KelvashSize& s = record_of<SizeObject>(self);
  return PyUnicode_FromFormat("Size(width=%d, height=%d)", int(s.width), int(s.height));
}

PyMemberDef size_members[] = {
    {cname("width"), T_INT, offsetof(SizeObject, record) + offsetof(KelvashSize, width), READONLY, nullptr},
    {cname("height"), T_INT, offsetof(SizeObject, record) + offsetof(KelvashSize, height), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

template <typename Object, PyTypeObject* Type>
int ready_value_type(const char* name, const char* doc, newfunc new_slot, reprfunc repr) {
  if (Type->tp_flags & Py_TPFLAGS_READY) return 0;
  Type->tp_name = name;
  Type->tp_doc = doc;
  Type->tp_basicsize = sizeof(Object);
  Type->tp_flags = Py_TPFLAGS_DEFAULT;
  Type->tp_new = new_slot;
  Type->tp_repr = repr;
  Type->tp_hash = record_hash<Object>;
  Type->tp_richcompare = record_richcompare<Object, Type>;
  return PyType_Ready(Type);
}

int ready_value_types() {
  ColorType.tp_methods = color_methods;
  ColorType.tp_getset = color_getset;
  SizeType.tp_members = size_members;
  if (ready_value_type<ColorObject, &ColorType>("varnox.kelvash.Color", "An ARGB color, or the empty color Color().",
                                                color_new, color_repr) < 0)
    return -1;
  return ready_value_type<SizeObject, &SizeType>("varnox.kelvash.Size", "Size(width=0, height=0): a 32-bit size.",
                                                 size_new, size_repr);
}

void* color_api[] = {reinterpret_cast<void*>(&record_converter<ColorObject, &ColorType>),
                     reinterpret_cast<void*>(&record_builder<ColorObject, &ColorType>)};
void* size_api[] = {reinterpret_cast<void*>(&record_converter<SizeObject, &SizeType>),
                    reinterpret_cast<void*>(&record_builder<SizeObject, &SizeType>)};

// ---------------------------------------------------------------------------
// Classes over an owned .NET object handle (ImageFormat, PrinterSettings,
// PrintPageEventArgs). None stands for the null handle 0 both ways.

struct HandleKind {
  const char* submodule;
  const char* type_name;
  const char* capsule_name;
  const char* doc;
  PyTypeObject type;
  void* api[2];
};

template <HandleKind& K>
int handle_converter(PyObject* obj, uint64_t* handle) {
  if (obj == Py_None) {
    *handle = 0;
    return 1;
  }
  if (siblings::handle_of(obj, &K.type, handle)) return 1;
  return raise_cant_build(last_name(K.type_name), obj);
}

template <HandleKind& K>
PyObject* handle_builder(uint64_t handle) {
  return siblings::wrap_handle(&K.type, handle);
}

#define HANDLE_KIND(var, submodule, name, doc)                                                                 \
  HandleKind var = {submodule,                                                                                 \
                    "varnox.kelvash." submodule "." name,                                                      \
                    "varnox.kelvash." submodule "._C_APIT_" name,                                              \
                    doc,                                                                                       \
                    {PyVarObject_HEAD_INIT(nullptr, 0)},                                                       \
                    {reinterpret_cast<void*>(&handle_converter<var>), reinterpret_cast<void*>(&handle_builder<var>)}}

HANDLE_KIND(image_format, "imaging", "ImageFormat", "An image file format (a .NET object).");
HANDLE_KIND(printer_settings, "printing", "PrinterSettings", "Printer settings (a .NET object).");
HANDLE_KIND(print_page_event_args, "printing", "PrintPageEventArgs", "Print page event data (a .NET object).");
#undef HANDLE_KIND

HandleKind* const handle_kinds[] = {&image_format, &printer_settings, &print_page_event_args};

// ---------------------------------------------------------------------------
// Enumerations: IntEnum classes made at import; the converter takes members of
// the class only, the builder calls the class with the value.

struct EnumMember {
  const char* name;
  int32_t value;
};

struct EnumKind {
  const char* submodule;
  const char* name;
  const char* capsule_name;
  const EnumMember* members;
  std::size_t count;
  PyObject* cls;  // owned; the latest import's class
  void* api[2];
};

template <EnumKind& K>
int enum_converter(PyObject* obj, int32_t* value) {
  if (K.cls == nullptr) {
    PyErr_Format(PyExc_SystemError, "%s is not initialised", K.name);
    return 0;
  }
  const int is_member = PyObject_IsInstance(obj, K.cls);
  if (is_member < 0) return 0;
  if (is_member == 0) return raise_cant_build(K.name, obj);
  const long number = PyLong_AsLong(obj);
  if (number == -1 && PyErr_Occurred()) return 0;
  if (number < INT32_MIN || number > INT32_MAX) {
    PyErr_Format(PyExc_OverflowError, "%s value out of the 32-bit range", K.name);
    return 0;
  }
  *value = static_cast<int32_t>(number);
  return 1;
}

template <EnumKind& K>
PyObject* enum_builder(int32_t value) {
  if (K.cls == nullptr) {
    PyErr_Format(PyExc_SystemError, "%s is not initialised", K.name);
    return nullptr;
  }
  return PyObject_CallFunction(K.cls, "i", static_cast<int>(value));
}

const EnumMember text_rendering_hint_members[] = {
    {"SYSTEM_DEFAULT", 0},       {"SINGLE_BIT_PER_PIXEL_GRID_FIT", 1}, {"SINGLE_BIT_PER_PIXEL", 2},
    {"ANTI_ALIAS_GRID_FIT", 3}, {"ANTI_ALIAS", 4},                    {"CLEAR_TYPE_GRID_FIT", 5},
};
const EnumMember smoothing_mode_members[] = {
    {"INVALID", -1}, {"DEFAULT", 0}, {"HIGH_SPEED", 1}, {"HIGH_QUALITY", 2}, {"NONE", 3}, {"ANTI_ALIAS", 4},
};
const EnumMember pixel_format_members[] = {
    {"UNDEFINED", 0},
    {"FORMAT_1BPP_INDEXED", 0x30101},
    {"FORMAT_8BPP_INDEXED", 0x30803},
    {"FORMAT_24BPP_RGB", 0x21808},
    {"FORMAT_32BPP_RGB", 0x22009},
    {"FORMAT_32BPP_ARGB", 0x26200A},
};
const EnumMember emf_type_members[] = {
    {"EMF_ONLY", 3}, {"EMF_PLUS_ONLY", 4}, {"EMF_PLUS_DUAL", 5},
};

#define ENUM_KIND(var, submodule, name, members)                                                  \
  EnumKind var = {submodule,                                                                      \
                  name,                                                                           \
                  "varnox.kelvash." submodule "._C_APIT_" name,                                   \
                  members,                                                                        \
                  sizeof(members) / sizeof(members[0]),                                           \
                  nullptr,                                                                        \
                  {reinterpret_cast<void*>(&enum_converter<var>), reinterpret_cast<void*>(&enum_builder<var>)}}

ENUM_KIND(text_rendering_hint, "text", "TextRenderingHint", text_rendering_hint_members);
ENUM_KIND(smoothing_mode, "drawing2d", "SmoothingMode", smoothing_mode_members);
ENUM_KIND(pixel_format, "imaging", "PixelFormat", pixel_format_members);
ENUM_KIND(emf_type, "imaging", "EmfType", emf_type_members);
#undef ENUM_KIND

EnumKind* const enum_kinds[] = {&text_rendering_hint, &smoothing_mode, &pixel_format, &emf_type};

// enum.IntEnum(name, [(member, value), ...], module=..., qualname=name)
PyObject* make_int_enum(PyObject* int_enum, const EnumKind& kind, const char* module_name) {
  Ref members(PyList_New(0));
  if (!members) return nullptr;
  for (std::size_t i = 0; i < kind.count; ++i) {
    Ref item(Py_BuildValue("(si)", kind.members[i].name, static_cast<int>(kind.members[i].value)));
    if (!item || PyList_Append(members.get(), item.get()) < 0) return nullptr;
  }
  Ref args(Py_BuildValue("(sO)", kind.name, members.get()));
  Ref kwargs(Py_BuildValue("{s:s,s:s}", "module", module_name, "qualname", kind.name));
  if (!args || !kwargs) return nullptr;
  return PyObject_Call(int_enum, args.get(), kwargs.get());
}

// ---------------------------------------------------------------------------
// The module.

PyModuleDef kelvash_module = {
    PyModuleDef_HEAD_INIT, "varnox.kelvash", "Drawing values (stand-in for the varnox.tabrix build and tests).", -1,
    nullptr,
};

struct Submodule {
  const char* name;
  std::string full_name;
  Ref module;
};

PyObject* init_module() {
  if (ready_value_types() < 0) return nullptr;
  for (HandleKind* kind : handle_kinds) {
    if (siblings::ready_handle_type(&kind->type, kind->type_name, kind->doc, nullptr, false) < 0) return nullptr;
  }
  Ref module(PyModule_Create(&kelvash_module));
  if (!module) return nullptr;
  if (siblings::add_version_attributes(module.get(), "varnox.kelvash._ModuleVersionType", "KELVASH") < 0 ||
      siblings::add_type(module.get(), "Color", &ColorType) < 0 ||
      siblings::add_type(module.get(), "Size", &SizeType) < 0 ||
      siblings::add_capsule(module.get(), "_C_APITV1_Color", "varnox.kelvash._C_APITV1_Color", color_api) < 0 ||
      siblings::add_capsule(module.get(), "_C_APITV1_Size", "varnox.kelvash._C_APITV1_Size", size_api) < 0)
    return nullptr;

  Submodule submodules[] = {{"imaging", "", Ref()}, {"text", "", Ref()}, {"drawing2d", "", Ref()}, {"printing", "", Ref()}};
  for (Submodule& sub : submodules) {
    sub.full_name = std::string("varnox.kelvash.") + sub.name;
    sub.module.reset(PyModule_New(sub.full_name.c_str()));
    if (!sub.module) return nullptr;
  }
  auto find = [&submodules](const char* name) -> Submodule& {
    for (Submodule& sub : submodules) {
      if (std::strcmp(sub.name, name) == 0) return sub;
    }
    return submodules[0];  // not reached: every kind names one of the four
  };

  for (HandleKind* kind : handle_kinds) {
    PyObject* sub = find(kind->submodule).module.get();
    if (siblings::add_type(sub, last_name(kind->type_name), &kind->type) < 0 ||
        siblings::add_capsule(sub, last_name(kind->capsule_name), kind->capsule_name, kind->api) < 0)
      return nullptr;
  }

  Ref enum_module(PyImport_ImportModule("enum"));
  if (!enum_module) return nullptr;
  Ref int_enum(PyObject_GetAttrString(enum_module.get(), "IntEnum"));
  if (!int_enum) return nullptr;
  for (EnumKind* kind : enum_kinds) {
    Submodule& sub = find(kind->submodule);
    PyObject* cls = make_int_enum(int_enum.get(), *kind, sub.full_name.c_str());
    if (cls == nullptr) return nullptr;
    Py_XSETREF(kind->cls, cls);
    Py_INCREF(cls);
    if (siblings::add_to_module(sub.module.get(), kind->name, cls) < 0 ||
        siblings::add_capsule(sub.module.get(), last_name(kind->capsule_name), kind->capsule_name, kind->api) < 0)
      return nullptr;
  }

  // Only a complete module publishes its submodules.
  PyObject* sys_modules = PyImport_GetModuleDict();
  for (Submodule& sub : submodules) {
    if (PyDict_SetItemString(sys_modules, sub.full_name.c_str(), sub.module.get()) < 0) return nullptr;
    Py_INCREF(sub.module.get());
    if (siblings::add_to_module(module.get(), sub.name, sub.module.get()) < 0) return nullptr;
  }
  return module.release();
}

}  // namespace

PyMODINIT_FUNC PyInit_kelvash(void) { return init_module(); }
