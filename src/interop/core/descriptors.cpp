#include "descriptors.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "init_errors.h"
#include "python_compat.h"

PyTypeObject FieldDescrType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject StaticMethodDescrType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject InstanceMethodDescrType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject MixMethodDescrType = {PyVarObject_HEAD_INIT(nullptr, 0)};
PyTypeObject MethodObjectType = {PyVarObject_HEAD_INIT(nullptr, 0)};

namespace {

using CallShim = PyObject* (*)(PyObject* self, PyObject* args, PyObject* kwargs);

struct FieldDescr {
  PyObject_HEAD
  PyTypeObject* owner;
  PyGetSetDef* getset;
};

struct InstanceMethodDescr {
  PyObject_HEAD
  PyTypeObject* owner;
  PyMethodDef* def;
};

struct StaticMethodDescr {
  PyObject_HEAD
  PyTypeObject* owner;
  PyMethodDef* def;
  PyObject* prebuilt;
};

struct MixMethodDescr {
  PyObject_HEAD
  PyTypeObject* owner;
  PyObject* prebuilt;
  PyMethodDef* def;
};

struct MethodObject {
  PyObject_HEAD
  PyMethodDef* def;
  PyObject* self;  // null: unbound or static
  PyObject* weakrefs;
  PyTypeObject* owner;
  CallShim call;
};

template <typename T>
T* as(PyObject* obj) {
  return reinterpret_cast<T*>(obj);
}

PyObject* owner_object(PyTypeObject* owner) { return reinterpret_cast<PyObject*>(owner); }

// The definition flags that decide the call shape.
constexpr int kShapeMask = ~(METH_STATIC | METH_CLASS | METH_COEXIST);

PyObject* doc_or_none(const char* doc) {
  if (doc && *doc) return PyUnicode_FromString(doc);
  Py_RETURN_NONE;
}

// Access checks shared by the descriptors.
bool check_type_argument(const char* name, PyObject* cls) {
  if (cls && PyType_Check(cls)) return true;
  PyErr_Format(PyExc_TypeError, "descriptor '%s' needs a type, not '%s', as arg 2", name,
               cls ? Py_TYPE(cls)->tp_name : Py_TYPE(Py_None)->tp_name);
  return false;
}

bool check_applies(const char* name, PyTypeObject* owner, PyObject* obj) {
  if (PyObject_TypeCheck(obj, owner)) return true;
  PyErr_Format(PyExc_TypeError, "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object", name,
               owner->tp_name, Py_TYPE(obj)->tp_name);
  return false;
}

bool has_keywords(PyObject* kwargs) { return kwargs && PyDict_Check(kwargs) && PyDict_GET_SIZE(kwargs) > 0; }

PyObject* refuse_keywords(const char* name) {
  PyErr_Format(PyExc_TypeError, "%.200s() takes no keyword arguments", name);
  return nullptr;
}

PyObject* call_general(PyMethodDef* def, PyObject* self, PyObject* args, PyObject* kwargs) {
  if (def->ml_flags & METH_KEYWORDS) {
    return reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(def->ml_meth))(self, args,
                                                                                                 kwargs);
  }
  // A positional-only definition cannot receive keywords.
  if (has_keywords(kwargs)) return refuse_keywords(def->ml_name);
  return def->ml_meth(self, args);
}

// The call shims. `self` is the method object.
PyObject* call_bound_noargs(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  const Py_ssize_t n = PyTuple_GET_SIZE(args);
  if (n > 0) {
    PyErr_Format(PyExc_TypeError, "%.200s() takes no arguments (%zd given)", m->def->ml_name, n);
    return nullptr;
  }
  if (has_keywords(kwargs)) return refuse_keywords(m->def->ml_name);
  return m->def->ml_meth(m->self, nullptr);
}

PyObject* call_bound_o(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  const Py_ssize_t n = PyTuple_GET_SIZE(args);
  if (n != 1) {
    PyErr_Format(PyExc_TypeError, "%.200s() takes exactly one argument (%zd given)", m->def->ml_name, n);
    return nullptr;
  }
  if (has_keywords(kwargs)) return refuse_keywords(m->def->ml_name);
  return m->def->ml_meth(m->self, PyTuple_GET_ITEM(args, 0));
}

PyObject* call_bound_general(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  return call_general(m->def, m->self, args, kwargs);
}

// The first two checks of every unbound shim: a 'self' argument of the owner
// type. Returns it (borrowed) or NULL with the error set.
PyObject* unbound_self(MethodObject* m, PyObject* args) {
  if (PyTuple_GET_SIZE(args) == 0) {
    PyErr_Format(PyExc_TypeError, "unbound method %.200s() needs a 'self' argument", m->def->ml_name);
    return nullptr;
  }
  PyObject* self = PyTuple_GET_ITEM(args, 0);
  return check_applies(m->def->ml_name, m->owner, self) ? self : nullptr;
}

PyObject* call_unbound_noargs(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  PyObject* self = unbound_self(m, args);
  if (!self) return nullptr;
  const Py_ssize_t n = PyTuple_GET_SIZE(args);
  if (n > 1) {
    PyErr_Format(PyExc_TypeError, "%.200s() takes no arguments (%zd given)", m->def->ml_name, n - 1);
    return nullptr;
  }
  if (has_keywords(kwargs)) return refuse_keywords(m->def->ml_name);
  return m->def->ml_meth(self, nullptr);
}

PyObject* call_unbound_o(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  PyObject* self = unbound_self(m, args);
  if (!self) return nullptr;
  const Py_ssize_t n = PyTuple_GET_SIZE(args);
  if (n != 2) {
    PyErr_Format(PyExc_TypeError, "%.200s() takes exactly one argument (%zd given)", m->def->ml_name, n - 1);
    return nullptr;
  }
  if (has_keywords(kwargs)) return refuse_keywords(m->def->ml_name);
  return m->def->ml_meth(self, PyTuple_GET_ITEM(args, 1));
}

PyObject* call_unbound_general(PyObject* method, PyObject* args, PyObject* kwargs) {
  MethodObject* m = as<MethodObject>(method);
  PyObject* self = unbound_self(m, args);
  if (!self) return nullptr;
  PyObject* rest = PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args));
  if (!rest) return nullptr;
  PyObject* result = call_general(m->def, self, rest, kwargs);
  Py_DECREF(rest);
  return result;
}

CallShim choose_shim(PyMethodDef* def, bool bound) {
  const int shape = def->ml_flags & kShapeMask;
  if (bound || (def->ml_flags & METH_STATIC)) {
    return shape == METH_NOARGS ? call_bound_noargs : shape == METH_O ? call_bound_o : call_bound_general;
  }
  return shape == METH_NOARGS ? call_unbound_noargs : shape == METH_O ? call_unbound_o : call_unbound_general;
}

Py_hash_t pointer_hash(const void* address) {
  const auto bits = reinterpret_cast<uintptr_t>(address);
  const uintptr_t rotated = (bits >> 4) | (bits << (8 * sizeof(bits) - 4));
  const auto hash = static_cast<Py_hash_t>(rotated);
  return hash == -1 ? -2 : hash;
}

// What the four descriptor types share. Each holds its owner, and the static
// and mixed kinds their prebuilt method object too, as strong references.
PyObject* prebuilt_of(const FieldDescr*) { return nullptr; }
PyObject* prebuilt_of(const InstanceMethodDescr*) { return nullptr; }
PyObject* prebuilt_of(const StaticMethodDescr* d) { return d->prebuilt; }
PyObject* prebuilt_of(const MixMethodDescr* d) { return d->prebuilt; }

// Visits `owner`, then `prebuilt` where there is one.
template <typename T>
int descr_traverse(PyObject* self, visitproc visit, void* arg) {
  T* d = as<T>(self);
  Py_VISIT(owner_object(d->owner));
  Py_VISIT(prebuilt_of(d));
  return 0;
}

template <typename T>
void descr_dealloc(PyObject* self) {
  T* d = as<T>(self);
  PyObject_GC_UnTrack(self);
  Py_XDECREF(owner_object(d->owner));
  Py_XDECREF(prebuilt_of(d));
  Py_TYPE(self)->tp_free(self);
}

// The text and documentation of the three method descriptor types.
template <typename T>
PyObject* method_descr_repr(PyObject* self) {
  T* d = as<T>(self);
  return PyUnicode_FromFormat("<method '%s' of '%s' objects>", d->def->ml_name, d->owner->tp_name);
}

template <typename T>
PyObject* method_descr_doc(PyObject* self, void*) {
  return doc_or_none(as<T>(self)->def->ml_doc);
}

// _FieldDescrType

PyObject* field_descr_get(PyObject* self, PyObject*, PyObject* cls) {
  FieldDescr* d = as<FieldDescr>(self);
  if (!check_type_argument(d->getset->name, cls)) return nullptr;
  return d->getset->get(nullptr, d->getset->closure);
}

PyObject* field_descr_repr(PyObject* self) {
  FieldDescr* d = as<FieldDescr>(self);
  return PyUnicode_FromFormat("<attribute '%s' of '%s' objects>", d->getset->name, d->owner->tp_name);
}

PyObject* field_descr_doc(PyObject* self, void*) { return doc_or_none(as<FieldDescr>(self)->getset->doc); }

// _InstanceMethodDescrType

PyObject* instance_descr_get(PyObject* self, PyObject* obj, PyObject* cls) {
  InstanceMethodDescr* d = as<InstanceMethodDescr>(self);
  if (obj) {
    if (!check_applies(d->def->ml_name, d->owner, obj)) return nullptr;
  } else if (!check_type_argument(d->def->ml_name, cls)) {
    return nullptr;
  }
  return new_method_object(d->owner, d->def, obj);
}

// _StaticMethodDescrType

PyObject* static_descr_get(PyObject* self, PyObject*, PyObject* cls) {
  StaticMethodDescr* d = as<StaticMethodDescr>(self);
  if (!check_type_argument(d->def->ml_name, cls)) return nullptr;
  Py_INCREF(d->prebuilt);
  return d->prebuilt;
}

// _MixMethodDescrType

PyObject* mix_descr_get(PyObject* self, PyObject* obj, PyObject* cls) {
  MixMethodDescr* d = as<MixMethodDescr>(self);
  if (obj) {
    if (!check_applies(d->def->ml_name, d->owner, obj)) return nullptr;
    return new_method_object(d->owner, d->def, obj);
  }
  if (!check_type_argument(d->def->ml_name, cls)) return nullptr;
  Py_INCREF(d->prebuilt);
  return d->prebuilt;
}

// _MethodObjectType

PyObject* method_call(PyObject* self, PyObject* args, PyObject* kwargs) {
  return as<MethodObject>(self)->call(self, args, kwargs);
}

PyObject* method_richcompare(PyObject* self, PyObject* other, int op) {
  if ((op != Py_EQ && op != Py_NE) || Py_TYPE(self) != &MethodObjectType || Py_TYPE(other) != &MethodObjectType) {
    Py_RETURN_NOTIMPLEMENTED;
  }
  MethodObject* a = as<MethodObject>(self);
  MethodObject* b = as<MethodObject>(other);
  const bool equal = a->self == b->self && a->def->ml_meth == b->def->ml_meth;
  return PyBool_FromLong(equal == (op == Py_EQ));
}

Py_hash_t method_hash(PyObject* self) {
  MethodObject* m = as<MethodObject>(self);
  const Py_hash_t h1 = m->self ? pointer_hash(m->self) : 0;
  const Py_hash_t h2 = pointer_hash(reinterpret_cast<const void*>(m->def->ml_meth));
  const Py_hash_t hash = h1 ^ h2;
  return hash == -1 ? -2 : hash;
}

PyObject* method_repr(PyObject* self) {
  MethodObject* m = as<MethodObject>(self);
  if (m->self) {
    return PyUnicode_FromFormat("<extension method %s of %s object at %p>", m->def->ml_name,
                                Py_TYPE(m->self)->tp_name, m->self);
  }
  return PyUnicode_FromFormat("<extension method %s of %s objects>", m->def->ml_name, m->owner->tp_name);
}

PyObject* method_doc(PyObject* self, void*) { return doc_or_none(as<MethodObject>(self)->def->ml_doc); }

int method_traverse(PyObject* self, visitproc visit, void* arg) {
  MethodObject* m = as<MethodObject>(self);
  Py_VISIT(owner_object(m->owner));
  Py_VISIT(m->self);
  return 0;
}

void method_dealloc(PyObject* self) {
  MethodObject* m = as<MethodObject>(self);
  PyObject_GC_UnTrack(self);
  if (m->weakrefs) PyObject_ClearWeakRefs(self);
  Py_XDECREF(owner_object(m->owner));
  Py_XDECREF(m->self);
  Py_TYPE(self)->tp_free(self);
}

PyGetSetDef field_descr_getset[] = {{"__doc__", field_descr_doc, nullptr, nullptr, nullptr}, {}};
PyGetSetDef instance_descr_getset[] = {
    {"__doc__", method_descr_doc<InstanceMethodDescr>, nullptr, nullptr, nullptr}, {}};
PyGetSetDef static_descr_getset[] = {{"__doc__", method_descr_doc<StaticMethodDescr>, nullptr, nullptr, nullptr}, {}};
PyGetSetDef mix_descr_getset[] = {{"__doc__", method_descr_doc<MixMethodDescr>, nullptr, nullptr, nullptr}, {}};
PyGetSetDef method_getset[] = {{"__doc__", method_doc, nullptr, nullptr, nullptr}, {}};

void fill_type(PyTypeObject* type, const char* name, Py_ssize_t size, destructor dealloc, traverseproc traverse,
               reprfunc repr, PyGetSetDef* getset) {
  type->tp_name = name;
  type->tp_basicsize = size;
  type->tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
  type->tp_dealloc = dealloc;
  type->tp_traverse = traverse;
  type->tp_repr = repr;
  type->tp_getset = getset;
}

int ready_types() {
  fill_type(&FieldDescrType, "varnox.tabrix._FieldDescrType", sizeof(FieldDescr), descr_dealloc<FieldDescr>,
            descr_traverse<FieldDescr>, field_descr_repr, field_descr_getset);
  FieldDescrType.tp_descr_get = field_descr_get;
  fill_type(&StaticMethodDescrType, "varnox.tabrix._StaticMethodDescrType", sizeof(StaticMethodDescr),
            descr_dealloc<StaticMethodDescr>, descr_traverse<StaticMethodDescr>, method_descr_repr<StaticMethodDescr>,
            static_descr_getset);
  StaticMethodDescrType.tp_descr_get = static_descr_get;
  fill_type(&InstanceMethodDescrType, "varnox.tabrix._InstanceMethodDescrType", sizeof(InstanceMethodDescr),
            descr_dealloc<InstanceMethodDescr>, descr_traverse<InstanceMethodDescr>,
            method_descr_repr<InstanceMethodDescr>, instance_descr_getset);
  InstanceMethodDescrType.tp_descr_get = instance_descr_get;
  fill_type(&MixMethodDescrType, "varnox.tabrix._MixMethodDescrType", sizeof(MixMethodDescr),
            descr_dealloc<MixMethodDescr>, descr_traverse<MixMethodDescr>, method_descr_repr<MixMethodDescr>,
            mix_descr_getset);
  MixMethodDescrType.tp_descr_get = mix_descr_get;
  fill_type(&MethodObjectType, "varnox.tabrix._MethodObjectType", sizeof(MethodObject), method_dealloc,
            method_traverse, method_repr, method_getset);
  MethodObjectType.tp_call = method_call;
  MethodObjectType.tp_richcompare = method_richcompare;
  MethodObjectType.tp_hash = method_hash;
  MethodObjectType.tp_weaklistoffset = offsetof(MethodObject, weakrefs);

  for (PyTypeObject* type : {&FieldDescrType, &StaticMethodDescrType, &InstanceMethodDescrType, &MixMethodDescrType,
                             &MethodObjectType}) {
    if (PyType_Ready(type) < 0) {
      raise_type_init_error(kInitReadyType, type->tp_name);
      return -1;
    }
  }
  return 0;
}

template <typename T>
T* new_tracked(PyTypeObject* type) {
  if (ready_descriptor_types() < 0) return nullptr;
  return PyObject_GC_New(T, type);
}

}  // namespace

int ready_descriptor_types() {
  if (MethodObjectType.tp_flags & Py_TPFLAGS_READY) return 0;
  return ready_types();
}

int add_root_descriptor_types(PyObject* root) {
  if (ready_descriptor_types() < 0) return -1;
  if (ready_and_add_type(root, &FieldDescrType, "_FieldDescrType") < 0) return -1;
  return ready_and_add_type(root, &MixMethodDescrType, "_MixMethodDescrType");
}

PyObject* new_field_descr(PyTypeObject* owner, PyGetSetDef* getset) {
  auto* d = new_tracked<FieldDescr>(&FieldDescrType);
  if (!d) return nullptr;
  Py_INCREF(owner);
  d->owner = owner;
  d->getset = getset;
  PyObject_GC_Track(d);
  return reinterpret_cast<PyObject*>(d);
}

PyObject* new_instance_method_descr(PyTypeObject* owner, PyMethodDef* def) {
  auto* d = new_tracked<InstanceMethodDescr>(&InstanceMethodDescrType);
  if (!d) return nullptr;
  Py_INCREF(owner);
  d->owner = owner;
  d->def = def;
  PyObject_GC_Track(d);
  return reinterpret_cast<PyObject*>(d);
}

PyObject* new_static_method_descr(PyTypeObject* owner, PyMethodDef* def) {
  PyObject* prebuilt = new_method_object(owner, def, nullptr);
  if (!prebuilt) return nullptr;
  auto* d = new_tracked<StaticMethodDescr>(&StaticMethodDescrType);
  if (!d) {
    Py_DECREF(prebuilt);
    return nullptr;
  }
  Py_INCREF(owner);
  d->owner = owner;
  d->def = def;
  d->prebuilt = prebuilt;
  PyObject_GC_Track(d);
  return reinterpret_cast<PyObject*>(d);
}

PyObject* new_method_object(PyTypeObject* owner, PyMethodDef* def, PyObject* self) {
  auto* m = new_tracked<MethodObject>(&MethodObjectType);
  if (!m) return nullptr;
  m->def = def;
  Py_XINCREF(self);
  m->self = self;
  m->weakrefs = nullptr;
  Py_INCREF(owner);
  m->owner = owner;
  m->call = choose_shim(def, self != nullptr);
  PyObject_GC_Track(m);
  return reinterpret_cast<PyObject*>(m);
}
