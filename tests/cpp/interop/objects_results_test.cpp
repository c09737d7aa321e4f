// The type registry, result conversion and the text slot of wrappers, with
// the ExchangeHost and ObjectHost delegates replaced by recording fakes: the
// paths that need a registered wrapper type, which no type of this build is.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bridge_hosts.h"
#include "error_bridge.h"
#include "value_callbacks.h"
#include "python_values.h"
#include "result_conversion.h"
#include "shapes/value_kinds.h"
#include "type_registry.h"
#include "wrapper_object.h"

namespace {

using test_support::Ref;
using test_support::take_error;

// What the fake .NET side knows and what it was asked.
struct FakeNet {
  std::map<uint64_t, std::u16string> type_names;  // handle -> runtime type name
  std::vector<uint64_t> named;                    // GetTypeName calls
  std::vector<uint64_t> freed, freed_values;      // FreeInstance (object, value)
  std::vector<uint64_t> boxed;                    // BoxStcTarget calls
  int32_t text_status = 1;
  const char* text = "net text";
  bool text_raises = false;
  bool text_and_error = false;  // .NET builds the text, then raises
  uint8_t equals_byte = 1;      // IsEqualsOfObj's answer
};
FakeNet fake;

constexpr uint64_t kNamingFailsHandle = 0x15;  // GetTypeName raises for it

void* fake_get_type_name(uint64_t handle) {
  fake.named.push_back(handle);
  if (handle == kNamingFailsHandle) {
    PyErr_SetString(PyExc_RuntimeError, "Proxy error(X): naming failed");
    return nullptr;
  }
  auto found = fake.type_names.find(handle);
  return found == fake.type_names.end() ? nullptr : new NativeU16String(found->second);
}
void fake_free(uint64_t handle) { fake.freed.push_back(handle); }
void fake_free_value(uint64_t handle) { fake.freed_values.push_back(handle); }
uint64_t fake_box(uint64_t handle) {
  fake.boxed.push_back(handle);
  return handle + 0x1000;
}
int32_t fake_to_string(uint64_t, void** out) {
  if (fake.text_raises) {
    PyErr_SetString(PyExc_RuntimeError, "Proxy error(X): text failed");
    return 0;
  }
  if (fake.text_status == 1) *out = PyUnicode_FromString(fake.text);
  if (fake.text_and_error) PyErr_SetString(PyExc_RuntimeError, "Proxy error(X): after the text");
  return fake.text_status;
}
uint8_t fake_is_equals(uint64_t, const InteropArg*) { return fake.equals_byte; }

// Wrapper types: Declared (the declared result type), Listing (registered,
// lists Declared among its implicit interfaces), Unlisted (registered, does
// not), Refusing (registered, its construction slot fails).
PyObject* refusing_new(PyTypeObject*, PyObject*, PyObject*) {
  PyErr_SetString(PyExc_TypeError, "status failed");
  return nullptr;
}

PyTypeObject make_type(const char* name, newfunc construct) {
  PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
  type.tp_name = name;
  type.tp_basicsize = sizeof(NetWrapperObject);
  type.tp_flags = Py_TPFLAGS_DEFAULT;
  type.tp_dealloc = object_wrapper_dealloc;
  type.tp_repr = object_wrapper_repr;
  type.tp_new = construct;
  return type;
}

PyTypeObject Declared = make_type("test.Declared", PyType_GenericNew);
PyTypeObject Listing = make_type("test.Listing", PyType_GenericNew);
PyTypeObject Unlisted = make_type("test.Unlisted", PyType_GenericNew);
PyTypeObject Refusing = make_type("test.Refusing", refusing_new);
// A value type (a struct wrapper, like CellArea) whose construction slot fails.
PyTypeObject RefusingValue = [] {
  PyTypeObject type = make_type("test.RefusingValue", refusing_new);
  type.tp_dealloc = struct_wrapper_dealloc;
  return type;
}();

// Handles and keys of the fake runtime types.
constexpr uint64_t kListingHandle = 0x11, kUnlistedHandle = 0x12, kUnknownHandle = 0x13, kRefusingHandle = 0x14;
constexpr uint64_t kListingKey = 0xA1, kUnlistedKey = 0xA2, kUnknownKey = 0xA3, kRefusingKey = 0xA4;

class ResultsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ExchangeHost& exchange = get_exchange_host();
    if (!exchange.assembly_name) exchange.assembly_name = "Test.Assembly";  // ObjectHost binds (and fails) with it
    exchange.slots[ExchangeHost::kGetTypeName] = reinterpret_cast<void*>(fake_get_type_name);
    exchange.slots[ExchangeHost::kFreeInstance] = reinterpret_cast<void*>(fake_free);
    exchange.slots[ExchangeHost::kFreeStcInstance] = reinterpret_cast<void*>(fake_free_value);
    exchange.slots[ExchangeHost::kBoxStcTarget] = reinterpret_cast<void*>(fake_box);
    get_object_host().slots[ObjectHost::kToStringOfObj] = reinterpret_cast<void*>(fake_to_string);
    get_object_host().slots[ObjectHost::kIsEqualsOfObj] = reinterpret_cast<void*>(fake_is_equals);
    for (PyTypeObject* type : {&Declared, &Listing, &Unlisted, &Refusing}) {
      ASSERT_EQ(PyType_Ready(type), 0);
      ASSERT_TRUE(mark_object_type(type));
    }
    ASSERT_TRUE(set_implicit_interfaces(&Listing, 1, &Declared));
    TypeRegistry& registry = get_type_registry();
    register_net_type(registry, u"Test.Listing", &Unlisted);  // replaced below: the second registration wins
    register_net_type(registry, u"Test.Listing", &Listing);
    register_net_type(registry, u"Test.Unlisted", &Unlisted);
    register_net_type(registry, u"Test.Refusing", &Refusing);
    fake.type_names = {{kListingHandle, u"Test.Listing"},
                       {kUnlistedHandle, u"Test.Unlisted"},
                       {kUnknownHandle, u"Test.Unknown"},
                       {kRefusingHandle, u"Test.Refusing"}};
  }
  void SetUp() override {
    fake.named.clear();
    fake.freed.clear();
    fake.freed_values.clear();
    fake.boxed.clear();
    fake.text_status = 1;
    fake.text_raises = false;
    fake.text_and_error = false;
    fake.equals_byte = 1;
  }
};

// The type and handle of a result, or the error.
std::string describe(PyObject* result) {
  if (!result) return take_error();
  std::string text = Py_TYPE(result)->tp_name;
  if (type_has_wrapper_layout(Py_TYPE(result))) text += " " + std::to_string(wrapper_handle(result));
  Py_DECREF(result);
  return text;
}

TEST_F(ResultsTest, NameLookupIsExactAndCaseSensitive) {
  PyTypeObject* type = nullptr;
  EXPECT_TRUE(lookup_net_type(get_type_registry(), u"Test.Listing", &type));
  EXPECT_EQ(type, &Listing);
  EXPECT_FALSE(lookup_net_type(get_type_registry(), u"test.listing", &type));
  EXPECT_FALSE(lookup_net_type(get_type_registry(), u"Test.Listin", &type));
}

TEST_F(ResultsTest, ReturnedTypesAreCachedEvenWhenUnknown) {
  const uint64_t known_key = 0xD1, unknown_key = 0xD3;  // keys of their own: the caches are process-wide
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(find_returned_type({kListingHandle, known_key}), &Listing);
    EXPECT_EQ(find_returned_type({kUnknownHandle, unknown_key}), nullptr);
  }
  EXPECT_EQ(fake.named, (std::vector<uint64_t>{kListingHandle, kUnknownHandle}));
  EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(ResultsTest, TypesByKeyCacheOnlySuccess) {
  const uint64_t unknown_key = 0xB3, known_key = 0xB1;  // keys of their own: the caches are process-wide
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(find_type_by_key(kUnknownHandle, unknown_key), nullptr);
    EXPECT_EQ(find_type_by_key(kListingHandle, known_key), &Listing);
  }
  EXPECT_EQ(fake.named, (std::vector<uint64_t>{kUnknownHandle, kListingHandle, kUnknownHandle}));
}

TEST_F(ResultsTest, InterfaceResultsTakeTheRegisteredTypeOnlyWhenItListsTheDeclaredOne) {
  EXPECT_EQ(describe(wrap_returned_interface({kListingHandle, kListingKey}, &Declared)), "test.Listing 17");
  EXPECT_EQ(describe(wrap_returned_interface({kUnlistedHandle, kUnlistedKey}, &Declared)), "test.Declared 18");
  EXPECT_EQ(describe(wrap_returned_interface({kUnknownHandle, kUnknownKey}, &Declared)), "test.Declared 19");
  EXPECT_EQ(describe(wrap_returned_interface({0, kListingKey}, &Declared)), "NoneType");
  EXPECT_EQ(describe(wrap_object_handle(kListingHandle, &Declared)), "test.Declared 17");  // never looks up
  EXPECT_EQ(fake.freed, (std::vector<uint64_t>{17, 18, 19, 17}));  // the wrappers released their handles
}

TEST_F(ResultsTest, VariantResults) {
  auto value = [](int32_t kind, uint64_t handle, uint64_t key) { return ReturnedValue{kind, {handle, key}}; };
  // interfaces: a value object falling back to the declared type is boxed, its value handle given back
  EXPECT_EQ(describe(wrap_returned_variant_interface(value(1, kUnlistedHandle, kUnlistedKey), &Declared)),
            "test.Declared " + std::to_string(kUnlistedHandle + 0x1000));
  EXPECT_EQ(fake.boxed, (std::vector<uint64_t>{kUnlistedHandle}));
  EXPECT_EQ(fake.freed_values, (std::vector<uint64_t>{kUnlistedHandle}));
  EXPECT_EQ(describe(wrap_returned_variant_interface(value(1, kListingHandle, kListingKey), &Declared)),
            "test.Listing 17");
  // streams: the registered type whenever there is one
  EXPECT_EQ(describe(wrap_returned_variant_object(value(0, kUnlistedHandle, kUnlistedKey), &Declared)),
            "test.Unlisted 18");
  EXPECT_EQ(describe(wrap_returned_variant_object(value(0, kUnknownHandle, kUnknownKey), &Declared)),
            "test.Declared 19");
  // array lists: a value object takes the registered type when there is one; a reference object is
  // the declared type, and .NET is not asked for its type name (a key of its own: nothing cached)
  EXPECT_EQ(describe(wrap_returned_object_kind(value(1, kUnlistedHandle, kUnlistedKey), &Declared)),
            "test.Unlisted 18");
  fake.named.clear();
  EXPECT_EQ(describe(wrap_returned_object_kind(value(0, kUnlistedHandle, 0xE2), &Declared)), "test.Declared 18");
  EXPECT_EQ(fake.named, std::vector<uint64_t>{});
  for (auto wrap : {wrap_returned_variant_interface, wrap_returned_variant_object, wrap_returned_object_kind}) {
    EXPECT_EQ(describe(wrap(value(0, 0, 0), &Declared)), "NoneType");
    // kind 2: the Python object .NET hands back, whose reference the result takes over
    PyObject* handed = PyList_New(0);
    Py_INCREF(handed);  // the test's own reference
    PyObject* result = wrap(value(2, reinterpret_cast<uintptr_t>(handed), 0), &Declared);
    EXPECT_EQ(result, handed);
    EXPECT_EQ(Py_REFCNT(handed), 2);
    Py_XDECREF(result);
    Py_DECREF(handed);
  }
  EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(ResultsTest, FailedConstructionGivesTheHandleBack) {
  EXPECT_EQ(describe(wrap_returned_interface({kRefusingHandle, kRefusingKey}, &Declared)), "test.Declared 20");
  EXPECT_EQ(describe(wrap_object_handle(kRefusingHandle, &Refusing)), "TypeError: status failed");
  EXPECT_EQ(fake.freed, (std::vector<uint64_t>{20, 20}));
}

// A value handle (a CellArea property's result) goes back through the value
// release, both when its wrapper cannot be made and when the call failed
// after .NET handed it out.
TEST_F(ResultsTest, AValueHandleIsGivenBackThroughTheValueRelease) {
  EXPECT_EQ(describe(wrap_object_handle(kRefusingHandle, &RefusingValue)), "TypeError: status failed");
  PyErr_SetString(PyExc_RuntimeError, "Proxy error(X): after the value");
  EXPECT_EQ(describe(shapes::finish_value_handle(kUnlistedHandle, &Declared)),
            "RuntimeError: Proxy error(X): after the value");
  EXPECT_EQ(fake.freed_values, (std::vector<uint64_t>{kRefusingHandle, kUnlistedHandle}));
  EXPECT_EQ(fake.freed, std::vector<uint64_t>{});
}

TEST_F(ResultsTest, HandleWrappingBuildersOfTheStaticCallbacks) {
  EXPECT_EQ(describe(wrap_handle_by_type_key(kUnlistedHandle, 0xC2)), "test.Unlisted 18");
  EXPECT_EQ(describe(wrap_handle_by_type_key(kUnknownHandle, 0xC3)), "TypeError: unknown wrapper type");
  EXPECT_EQ(describe(wrap_handle_by_type_key(0, 0xC3)), "NoneType");
  PyObject* out = reinterpret_cast<PyObject*>(0x1);
  EXPECT_EQ(wrap_handle_by_type_key_status(kUnknownHandle, 0xC3, &out), 0);
  EXPECT_EQ(out, reinterpret_cast<PyObject*>(0x1));  // untouched
  EXPECT_FALSE(PyErr_Occurred());
  EXPECT_EQ(wrap_handle_by_type_key_status(kRefusingHandle, 0xC4, &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(take_error(), "TypeError: status failed");
  EXPECT_EQ(wrap_handle_by_type_key_status(kListingHandle, 0xC1, &out), 1);
  EXPECT_EQ(describe(out), "test.Listing 17");
  EXPECT_EQ(fake.freed, (std::vector<uint64_t>{18, 19, 19, 20, 17}));
}

TEST_F(ResultsTest, NetExceptionWhileNamingTheTypeIsReported) {
  // not "unknown wrapper type": the type may well be registered; the handle goes back all the same
  EXPECT_EQ(describe(wrap_handle_by_type_key(kNamingFailsHandle, 0xC5)), "RuntimeError: Proxy error(X): naming failed");
  PyObject* out = reinterpret_cast<PyObject*>(0x1);
  EXPECT_EQ(wrap_handle_by_type_key_status(kNamingFailsHandle, 0xC5, &out), -1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(X): naming failed");
  EXPECT_EQ(fake.freed, (std::vector<uint64_t>{kNamingFailsHandle, kNamingFailsHandle}));
}

TEST_F(ResultsTest, EqualityTakesOnlyOneAndZeroAsAnswers) {
  Ref wrapper(wrap_object_handle(kListingHandle, &Listing));
  const struct {
    uint8_t answer;
    bool equal, unequal;
  } cases[] = {{1, true, false}, {0, false, true}, {2, false, false}};
  for (const auto& c : cases) {
    fake.equals_byte = c.answer;
    Ref eq(object_wrapper_richcompare(wrapper, Py_None, Py_EQ));
    Ref ne(object_wrapper_richcompare(wrapper, Py_None, Py_NE));
    EXPECT_EQ(eq.get(), c.equal ? Py_True : Py_False) << int(c.answer);
    EXPECT_EQ(ne.get(), c.unequal ? Py_True : Py_False) << int(c.answer);
  }
}

TEST_F(ResultsTest, OneCharacterStrings) {
  Ref a(build_py_char(u'A')), euro(build_py_char(0x20AC));
  EXPECT_EQ(test_support::text_of(a), "A");
  EXPECT_EQ(PyUnicode_ReadChar(euro, 0), 0x20ACu);
  // A .NET char may be half of a surrogate pair: it is that code point.
  for (const char16_t unit : {char16_t{0xD800}, char16_t{0xDBFF}, char16_t{0xDC00}, char16_t{0xDFFF}}) {
    Ref half(build_py_char(unit));
    ASSERT_TRUE(half.get()) << test_support::take_error();
    EXPECT_EQ(PyUnicode_GetLength(half), 1);
    EXPECT_EQ(PyUnicode_ReadChar(half, 0), static_cast<Py_UCS4>(unit));
  }
}

TEST_F(ResultsTest, TextSlot) {
  Ref wrapper(wrap_object_handle(kListingHandle, &Listing));
  Ref text(object_wrapper_repr(wrapper));
  EXPECT_EQ(test_support::text_of(text), "net text");
  fake.text_status = 0;  // no text and no error: the fallback
  Ref fallback(object_wrapper_repr(wrapper));
  char expected[64];
  std::snprintf(expected, sizeof expected, "<test.Listing object at %p>", static_cast<void*>(wrapper.get()));
  EXPECT_EQ(test_support::text_of(fallback), expected);
  fake.text_raises = true;
  EXPECT_EQ(object_wrapper_repr(wrapper), nullptr);
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(X): text failed");
}

TEST_F(ResultsTest, TextSlotLeavesAPendingExceptionInPlace) {
  // Unraisable errors go to sys.unraisablehook, or before 3.8, which has
  // none, as the interpreter's text to sys.stderr.
#if PY_VERSION_HEX >= 0x03080000
  ASSERT_TRUE(test_support::run("import sys\nunraisable = []\nsys.unraisablehook = unraisable.append\n"));
#else
  ASSERT_TRUE(test_support::run("import io, sys\nsaved_stderr, sys.stderr = sys.stderr, io.StringIO()\n"));
#endif
  Ref wrapper(wrap_object_handle(kListingHandle, &Listing));
  PyErr_SetString(PyExc_KeyError, "in flight");
  Ref text(object_wrapper_repr(wrapper));
  EXPECT_EQ(test_support::text_of(text), "net text");
  EXPECT_EQ(take_error(), "KeyError: 'in flight'");

  fake.text_raises = true;  // .NET fails while the exception is pending: reported as unraisable
  PyErr_SetString(PyExc_KeyError, "in flight");
  EXPECT_EQ(object_wrapper_repr(wrapper), nullptr);
  EXPECT_EQ(take_error(), "KeyError: 'in flight'");

  fake.text_raises = false;  // .NET built the text and then raised: the text, the new error reported
  fake.text_and_error = true;
  PyErr_SetString(PyExc_KeyError, "in flight");
  Ref kept_text(object_wrapper_repr(wrapper));
  EXPECT_EQ(test_support::text_of(kept_text), "net text");
  EXPECT_EQ(take_error(), "KeyError: 'in flight'");
#if PY_VERSION_HEX >= 0x03080000
  Ref reported(test_support::eval("[(str(u.exc_value), u.object) for u in unraisable]"));
  EXPECT_EQ(test_support::text_of(reported), "[('Proxy error(X): text failed', 'FormatCallbackException'), "
                                             "('Proxy error(X): after the text', 'FormatCallbackException')]");
#else
  Ref reported(test_support::eval("sys.stderr.getvalue()"));
  EXPECT_EQ(test_support::text_of(reported),
            "Exception ignored in: 'FormatCallbackException'\nRuntimeError: Proxy error(X): text failed\n"
            "Exception ignored in: 'FormatCallbackException'\nRuntimeError: Proxy error(X): after the text\n");
#endif
  // with nothing in flight the new error wins over the text
  EXPECT_EQ(object_wrapper_repr(wrapper), nullptr);
  EXPECT_EQ(take_error(), "RuntimeError: Proxy error(X): after the text");
#if PY_VERSION_HEX >= 0x03080000
  ASSERT_TRUE(test_support::run("sys.unraisablehook = sys.__unraisablehook__\n"));
#else
  ASSERT_TRUE(test_support::run("sys.stderr = saved_stderr\n"));
#endif
}

}  // namespace
