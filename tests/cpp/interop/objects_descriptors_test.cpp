// The descriptor types of the root module, placed into the dictionary of a
// test type the way the enumeration builders and static properties use them,
// and checked from Python code.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "descriptors.h"
#include "python_values.h"

namespace {

using test_support::Ref;
using test_support::take_error;

PyObject* self_or_none(PyObject* self) { return self ? self : Py_None; }

PyObject* noargs_fn(PyObject* self, PyObject*) { return Py_BuildValue("(sO)", "noargs", self_or_none(self)); }
PyObject* o_fn(PyObject* self, PyObject* arg) { return Py_BuildValue("(sOO)", "o", self_or_none(self), arg); }
PyObject* general_fn(PyObject* self, PyObject* args, PyObject* kwargs) {
  return Py_BuildValue("(sOOO)", "general", self_or_none(self), args, kwargs ? kwargs : Py_None);
}
PyObject* failing_fn(PyObject*, PyObject*) {
  PyErr_SetString(PyExc_ValueError, "from the method");
  return nullptr;
}
PyObject* field_get(PyObject* self, void* closure) {
  return Py_BuildValue("(sOi)", "field", self ? Py_False : Py_True, static_cast<int>(reinterpret_cast<intptr_t>(closure)));
}

PyMethodDef get_type_def = {"get_type", noargs_fn, METH_NOARGS, "the type"};
PyMethodDef compare_def = {"compare", o_fn, METH_O, ""};
PyMethodDef general_def = {"general", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(general_fn)),
                           METH_VARARGS | METH_KEYWORDS, nullptr};
PyMethodDef failing_def = {"failing", failing_fn, METH_NOARGS, nullptr};
PyMethodDef create_def = {"create", o_fn, METH_O | METH_STATIC, "make one"};
PyMethodDef static_noargs_def = {"static_noargs", noargs_fn, METH_NOARGS | METH_STATIC, ""};
PyMethodDef static_general_def = {"static_general",
                                  reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(general_fn)),
                                  METH_VARARGS | METH_KEYWORDS | METH_STATIC, nullptr};
PyGetSetDef level_def = {"level", field_get, nullptr, nullptr, reinterpret_cast<void*>(intptr_t{7})};

PyTypeObject Owner = [] {
  PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
  type.tp_name = "test.Owner";
  type.tp_basicsize = sizeof(PyObject);
  type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
  type.tp_new = PyType_GenericNew;
  return type;
}();

// Helpers of the checks: `refused(call, exception, message)`.
const char* kHelpers = R"py(import gc, weakref
def refused(call, exception, message):
    try:
        call()
    except exception as e:
        assert str(e) == message, (str(e), message)
    else:
        raise AssertionError("not refused: " + message)
)py";

// Runs the checks with `Owner` and the helpers in scope; "" when they pass,
// else the error.
std::string run_checks(const char* code) {
  Ref globals(PyDict_New());
  PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
  PyDict_SetItemString(globals, "Owner", reinterpret_cast<PyObject*>(&Owner));
  Ref helpers(PyRun_String(kHelpers, Py_file_input, globals, globals));
  Ref result(helpers ? PyRun_String(code, Py_file_input, globals, globals) : nullptr);
  return result ? "" : take_error();
}

class DescriptorsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ready_descriptor_types(), 0);
    ASSERT_EQ(PyType_Ready(&Owner), 0);
    struct Entry {
      const char* name;
      PyObject* descriptor;
    } entries[] = {
        {"get_type", new_instance_method_descr(&Owner, &get_type_def)},
        {"compare", new_instance_method_descr(&Owner, &compare_def)},
        {"general", new_instance_method_descr(&Owner, &general_def)},
        {"failing", new_instance_method_descr(&Owner, &failing_def)},
        {"create", new_static_method_descr(&Owner, &create_def)},
        {"static_noargs", new_static_method_descr(&Owner, &static_noargs_def)},
        {"static_general", new_static_method_descr(&Owner, &static_general_def)},
        {"level", new_field_descr(&Owner, &level_def)},
    };
    for (const Entry& entry : entries) {
      ASSERT_NE(entry.descriptor, nullptr) << take_error();
      ASSERT_EQ(PyDict_SetItemString(Owner.tp_dict, entry.name, entry.descriptor), 0);
      Py_DECREF(entry.descriptor);
    }
    PyType_Modified(&Owner);
  }
};

TEST_F(DescriptorsTest, TypesAreGarbageCollectedAndClosed) {
  const char* code = R"py(
for name in ("get_type", "create", "level"):
    cls = type(Owner.__dict__[name])
    refused(lambda: type("Derived", (cls,), {}), TypeError,
            f"type '{cls.__module__}.{cls.__name__}' is not an acceptable base type")
    refused(lambda: cls(), TypeError, f"cannot create '{cls.__module__}.{cls.__name__}' instances")
assert [type(Owner.__dict__[n]).__name__ for n in ("get_type", "create", "level")] == [
    "_InstanceMethodDescrType", "_StaticMethodDescrType", "_FieldDescrType"]
o = Owner()
m = o.get_type
assert type(m).__name__ == "_MethodObjectType" and type(m).__module__ == "varnox.tabrix"
assert gc.is_tracked(m) and gc.is_tracked(Owner.__dict__["get_type"])
assert Owner in gc.get_referents(m) and o in gc.get_referents(m)
assert Owner.create in gc.get_referents(Owner.__dict__["create"])
)py";
  EXPECT_EQ(run_checks(code), "");
}

TEST_F(DescriptorsTest, BoundAndUnboundShims) {
  const char* code = R"py(
o = Owner()
class Sub(Owner): pass
s = Sub()
assert o.get_type() == ("noargs", o) and Owner.get_type(o) == ("noargs", o)
assert s.get_type() == ("noargs", s) and Owner.get_type(s) == ("noargs", s)
assert o.compare(1) == ("o", o, 1) and Owner.compare(o, 1) == ("o", o, 1)
assert o.general(1, k=2) == ("general", o, (1,), {"k": 2})
assert Owner.general(o, 1, k=2) == ("general", o, (1,), {"k": 2})
assert Owner.general(o) == ("general", o, (), None)
refused(o.failing, ValueError, "from the method")
for call, message in [
    (lambda: Owner.get_type(), "unbound method get_type() needs a 'self' argument"),
    (lambda: Owner.compare(), "unbound method compare() needs a 'self' argument"),
    (lambda: Owner.general(), "unbound method general() needs a 'self' argument"),
    (lambda: Owner.get_type(5), "descriptor 'get_type' for 'test.Owner' objects doesn't apply to a 'int' object"),
    (lambda: Owner.general(5, 1), "descriptor 'general' for 'test.Owner' objects doesn't apply to a 'int' object"),
    (lambda: Owner.get_type(o, 1), "get_type() takes no arguments (1 given)"),
    (lambda: o.get_type(1, 2), "get_type() takes no arguments (2 given)"),
    (lambda: o.get_type(x=1), "get_type() takes no keyword arguments"),
    (lambda: Owner.get_type(o, x=1), "get_type() takes no keyword arguments"),
    (lambda: o.compare(), "compare() takes exactly one argument (0 given)"),
    (lambda: Owner.compare(o), "compare() takes exactly one argument (0 given)"),
    (lambda: Owner.compare(o, 1, 2), "compare() takes exactly one argument (2 given)"),
    (lambda: o.compare(1, x=2), "compare() takes no keyword arguments"),
    (lambda: Owner.compare(o, 1, x=2), "compare() takes no keyword arguments"),
]:
    refused(call, TypeError, message)
)py";
  EXPECT_EQ(run_checks(code), "");
}

TEST_F(DescriptorsTest, StaticMethodsAndFields) {
  const char* code = R"py(
o = Owner()
assert Owner.create is o.create is Owner.create      # the prebuilt object, every time
assert Owner.create(5) == ("o", None, 5)
assert o.static_noargs() == ("noargs", None)
assert Owner.static_general(1, k=2) == ("general", None, (1,), {"k": 2})
refused(lambda: Owner.create(), TypeError, "create() takes exactly one argument (0 given)")
refused(lambda: Owner.static_noargs(1), TypeError, "static_noargs() takes no arguments (1 given)")
assert Owner.level == ("field", True, 7) and o.level == ("field", True, 7)
level, create, get_type = (Owner.__dict__[n] for n in ("level", "create", "get_type"))
# access slots reached with foreign arguments
refused(lambda: level.__get__(o), TypeError, "descriptor 'level' needs a type, not 'NoneType', as arg 2")
refused(lambda: level.__get__(None, 5), TypeError, "descriptor 'level' needs a type, not 'int', as arg 2")
refused(lambda: create.__get__(None, 5), TypeError, "descriptor 'create' needs a type, not 'int', as arg 2")
refused(lambda: get_type.__get__(5), TypeError,
        "descriptor 'get_type' for 'test.Owner' objects doesn't apply to a 'int' object")
refused(lambda: get_type.__get__(None, 5), TypeError, "descriptor 'get_type' needs a type, not 'int', as arg 2")
assert get_type.__get__(None, Owner) == Owner.get_type
)py";
  EXPECT_EQ(run_checks(code), "");
}

TEST_F(DescriptorsTest, TextsAndDocs) {
  const char* code = R"py(
o = Owner()
d = Owner.__dict__
assert repr(d["level"]) == "<attribute 'level' of 'test.Owner' objects>"
assert repr(d["get_type"]) == "<method 'get_type' of 'test.Owner' objects>"
assert repr(d["create"]) == "<method 'create' of 'test.Owner' objects>"
assert repr(Owner.get_type) == "<extension method get_type of test.Owner objects>"
assert repr(Owner.create) == "<extension method create of test.Owner objects>"
assert repr(o.get_type) == "<extension method get_type of test.Owner object at 0x%x>" % id(o)
assert d["get_type"].__doc__ == "the type" and o.get_type.__doc__ == "the type"
assert d["create"].__doc__ == "make one" and Owner.create.__doc__ == "make one"
assert d["compare"].__doc__ is None and d["static_noargs"].__doc__ is None   # empty doc texts
assert d["general"].__doc__ is None and d["level"].__doc__ is None           # no doc texts
refused(lambda: setattr(o.get_type, "__doc__", "x"), AttributeError,
        "attribute '__doc__' of 'varnox.tabrix._MethodObjectType' objects is not writable")
)py";
  EXPECT_EQ(run_checks(code), "");
}

TEST_F(DescriptorsTest, MethodObjectEqualityHashAndWeakReferences) {
  const char* code = R"py(
o, p = Owner(), Owner()
assert o.get_type == o.get_type and hash(o.get_type) == hash(o.get_type)
assert o.get_type != p.get_type and o.get_type != o.compare
assert Owner.get_type == Owner.get_type and Owner.get_type != o.get_type
# the same C function under two definitions is the same method
assert o.get_type == Owner.__dict__["get_type"].__get__(o, Owner)
assert (o.get_type == 5) is False and (o.get_type != 5) is True
refused(lambda: o.get_type < o.get_type, TypeError,
        "'<' not supported between instances of 'varnox.tabrix._MethodObjectType' and "
        "'varnox.tabrix._MethodObjectType'")
m = o.get_type
r = weakref.ref(m)
assert r() is m
del m
assert r() is None
)py";
  EXPECT_EQ(run_checks(code), "");
}

}  // namespace
