// The object-type (variant), collection, enumerator, array-list, stream,
// byte-array and out/ref converters, for values that need no .NET object.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge_hosts.h"
#include "clr_host.h"
#include "composite_converters.h"
#include "interop_types.h"
#include "module_entry.h"
#include "python_values.h"
#include "scalar_converters.h"
#include "wrapper_object.h"


namespace {

using test_support::eval;
using test_support::Ref;
using test_support::take_error;

// The interop types readied and marked, once per process.
void ready_interop_types() {
  // The function-local static runs the module initialization on the first call and keeps its
  // result, so both suites in this process share one module. A null result is kept as well and
  // fails the assertion again on the next call. The assertion returns from this helper only, not
  // from the suite setup that called it.
  static PyObject* module = interop_module_init();
  ASSERT_TRUE(module) << take_error();
}

uint64_t address_of(PyObject* value) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value)); }

// "kind K" plus " (object)" when the payload is the value itself, or the error.
std::string converted(int (*converter)(PyObject*, void*), PyObject* value) {
  // The starting values stand for "not written": a converter that reports success without filling
  // the argument gives "kind -9 payload 57005", which matches no expected text.
  InteropArg arg{-9, 0xDEAD};
  if (!converter(value, &arg)) {
    // A converter that returns 0 must leave an exception pending. Its text becomes the result, and
    // the error has to be gone before the next case, because the success path below asserts that
    // none is set.
    EXPECT_TRUE(PyErr_Occurred());
    return take_error();
  }
  EXPECT_FALSE(PyErr_Occurred());
  std::string text = "kind " + std::to_string(arg.kind);
  // The payload is either the address of the value, a number such as a handle, or 0. Zero is left
  // out of the text, which separates None as a variant ("kind 0 (object)") from None as a
  // collection ("kind 0").
  if (arg.payload == address_of(value)) {
    text += " (object)";
  } else if (arg.payload != 0) {
    text += " payload " + std::to_string(arg.payload);
  }
  return text;
}

class CompositeConverters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No .NET object is reached by these tests.
    ready_interop_types();
    // The case tables name Raw, gen and mmap inside strings that are evaluated later, so these
    // names must exist before the first test runs. Raw adds nothing to RawIOBase, so a case that
    // accepts it shows that the base class is enough.
    ASSERT_TRUE(test_support::run(
        "class Raw(io.RawIOBase): pass\n"
        "def gen():\n    yield 1\n"
        "import mmap\n"))
        << take_error();
  }

  // An empty wrapper of the type holding `handle`; its handle goes back to 0
  // before it is released (no .NET host runs in these tests).
  static PyObject* new_wrapper(PyTypeObject* type, uint64_t handle) {
    // tp_alloc makes a zeroed object without running the type's tp_new or tp_init. The caller owns
    // the reference and has to end it with drop_wrapper, since the handle given here belongs to no
    // .NET object.
    PyObject* wrapper = type->tp_alloc(type, 0);
    set_wrapper_handle(wrapper, handle);
    return wrapper;
  }
  static void drop_wrapper(PyObject* wrapper) {
    set_wrapper_handle(wrapper, 0);
    Py_DECREF(wrapper);
  }
};

// One row of a table: a Python expression, and the whole text that the test must produce for it.
// For a refused value that text is the exception type and message, so a changed message fails the
// test too.
struct Case {
  const char* value;
  const char* expected;
};

TEST_F(CompositeConverters, VariantKindsInTestOrder) {
  // The rows fix the order of the type tests where classes overlap: True is an int but gives 5,
  // and a datetime is a date but gives 10. They also fix which subclasses pass: MyInt, MyFloat,
  // MyStr and MyBytes are taken like their bases, while MyList and MyTuple are refused although a
  // plain list and tuple are accepted.
  const Case cases[] = {
      {"None", "kind 0 (object)"},
      {"True", "kind 5 (object)"},
      {"False", "kind 5 (object)"},
      {"1", "kind 6 (object)"},
      {"2**100", "kind 6 (object)"},
      {"MyInt(3)", "kind 6 (object)"},
      {"1.5", "kind 7 (object)"},
      {"MyFloat(1)", "kind 7 (object)"},
      {"decimal.DecimalTuple(0, (1,), 0)", "kind 9 (object)"},  // a tuple, but tested first
      {"Decimal('1.5')", "kind 8 (object)"},
      {"uuid.uuid4()", "kind 14 (object)"},
      {"timedelta(1)", "kind 13 (object)"},
      {"dt(2000, 1, 1)", "kind 10 (object)"},  // a date, but tested first
      {"date(2000, 1, 1)", "kind 11 (object)"},
      {"time(1)", "kind 12 (object)"},
      {"'a'", "kind 3 (object)"},
      {"MyStr('a')", "kind 3 (object)"},
      {"b'x'", "kind 4 (object)"},
      {"MyBytes(b'x')", "kind 4 (object)"},
      {"bytearray(2)", "kind 4 (object)"},
      {"memoryview(b'ab')", "kind 4 (object)"},
      {"[1, 'a']", "kind 15 (object)"},
      {"()", "kind 16 (object)"},
      {"MyList()", "TypeError: unknown variant type"},
      {"MyTuple()", "TypeError: unknown variant type"},
      {"{}", "TypeError: unknown variant type"},
      {"set()", "TypeError: unknown variant type"},
      {"array.array('b')", "TypeError: unknown variant type"},
      {"Color.RED", "TypeError: unknown variant type"},
      {"object()", "TypeError: unknown variant type"},
  };
  for (const Case& c : cases) {
    // The payload is a bare address, so the Ref has to keep the object alive until the comparison
    // is done.
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    EXPECT_EQ(converted(convert_variant_arg, value), c.expected) << c.value;
  }
}

TEST_F(CompositeConverters, VariantWrappersCrossAsTheirHandle) {
  // The handle uses the upper 32 bits as well, so cutting it to 32 bits anywhere on the way would
  // change the printed payload. A live wrapper gives kind 1 with this handle rather than its own
  // address; with handle 0 the same type is refused like an unknown object.
  PyObject* live = new_wrapper(&IListWrapper_Type, 0x5AB1000001000003);
  PyObject* empty = new_wrapper(&IListWrapper_Type, 0);
  EXPECT_EQ(converted(convert_variant_arg, live), "kind 1 payload " + std::to_string(0x5AB1000001000003));
  EXPECT_EQ(converted(convert_variant_arg, empty), "TypeError: unknown variant type");
  drop_wrapper(live);
  drop_wrapper(empty);
}

TEST_F(CompositeConverters, VariantImportFailureIsPending) {
  Ref value(eval("'text'"));
  // A None entry in sys.modules makes Python's import of that name fail. The value is plain text,
  // which needs nothing from decimal, yet the conversion fails: the module is needed before the
  // converter settles on a kind.
  ASSERT_TRUE(test_support::run("import sys\n_saved = sys.modules['decimal']\nsys.modules['decimal'] = None\n"));
  InteropArg arg{0, 0};
  // The result and the error text are saved first, then the module is put back, and only then are
  // they checked. Python code must not run with the exception still pending, and a failed check
  // must not leave decimal blocked for later tests.
  const int ok = convert_variant_arg(value, &arg);
  const std::string error = take_error();
  ASSERT_TRUE(test_support::run("sys.modules['decimal'] = _saved\n"));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(error,
            "ImportError: Unable to import the specified module decimal. The module not found or errors occurred "
            "while initializing it.");
}

TEST_F(CompositeConverters, PythonObjectsForCollectionParameters) {
  // The converters divide the same values differently. A list parameter takes containers, even a
  // dict or a range, but no iterators; an enumerator parameter takes iterators but no containers.
  // The array-list converter gives 2 for a list or a list subclass and 3 for a tuple or a range,
  // and refuses a dict. A stream must be binary: BytesIO passes, StringIO does not.
  struct ConverterCase {
    int (*converter)(PyObject*, void*);
    const char* value;
    const char* expected;
  } cases[] = {
      {convert_list_arg, "None", "kind 0"},
      {convert_list_arg, "[1]", "kind 2 (object)"},
      {convert_list_arg, "(1,)", "kind 2 (object)"},
      {convert_list_arg, "{'a': 1}", "kind 2 (object)"},
      {convert_list_arg, "range(3)", "kind 2 (object)"},
      {convert_list_arg, "iter([])", "TypeError: can't build List value from 'list_iterator'"},
      {convert_list_arg, "gen()", "TypeError: can't build List value from 'generator'"},
      {convert_list_arg, "5", "TypeError: can't build List value from 'int'"},

      {convert_enumerator_arg, "None", "kind 0"},
      {convert_enumerator_arg, "iter([])", "kind 2 (object)"},
      {convert_enumerator_arg, "gen()", "kind 2 (object)"},
      {convert_enumerator_arg, "[]", "TypeError: can't build IEnumerator value from 'list'"},
      {convert_enumerator_arg, "range(2)", "TypeError: can't build IEnumerator value from 'range'"},

      {convert_array_list_arg, "None", "kind 0"},
      {convert_array_list_arg, "[]", "kind 2 (object)"},
      {convert_array_list_arg, "MyList()", "kind 2 (object)"},
      {convert_array_list_arg, "(1, 2)", "kind 3 (object)"},
      {convert_array_list_arg, "range(2)", "kind 3 (object)"},
      {convert_array_list_arg, "gen()", "TypeError: can't build ArrayList value from 'generator'"},
      {convert_array_list_arg, "{}", "TypeError: can't build ArrayList value from 'dict'"},

      {convert_stream_arg, "None", "kind 0"},
      {convert_stream_arg, "io.BytesIO()", "kind 2 (object)"},
      {convert_stream_arg, "Raw()", "kind 2 (object)"},
      {convert_stream_arg, "io.StringIO()", "TypeError: can't build Stream from '_io.StringIO'"},
      {convert_stream_arg, "b'data'", "TypeError: can't build Stream from 'bytes'"},
  };
  for (const ConverterCase& c : cases) {
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    EXPECT_EQ(converted(c.converter, value), c.expected) << c.value;
  }
}

TEST_F(CompositeConverters, InteropWrappersOfTheParameterTypeCrossAsThemselves) {
  // No host runs in this suite, so each pair must be settled by the Python type of the wrapper
  // alone. The number 77 is an arbitrary handle that must come out as the payload, with kind 0
  // where the variant converter gives kind 1.
  struct WrapperCase {
    int (*converter)(PyObject*, void*);
    PyTypeObject* type;
  } cases[] = {
      {convert_list_arg, &IColWrapper_Type},
      {convert_enumerator_arg, &IterWrapper_Type},
      {convert_array_list_arg, &ArrListWrapper_Type},
      {convert_stream_arg, &StreamWrapper_Type},
  };
  for (const WrapperCase& c : cases) {
    PyObject* wrapper = new_wrapper(c.type, 77);
    EXPECT_EQ(converted(c.converter, wrapper), "kind 0 payload 77") << c.type->tp_name;
    drop_wrapper(wrapper);
  }
}

TEST_F(CompositeConverters, StreamTestNeedsTheFileClassesModules) {
  Ref value(eval("object()"));
  // A plain object() is no stream of a simpler sort, so the converter goes on to the classes of
  // this module and meets the failing import. The pop has a default because the module need not
  // have been imported before.
  ASSERT_TRUE(test_support::run("import sys\n_saved = sys.modules.pop('varnox.tessorn', None)\n"
                                "sys.modules['varnox.tessorn'] = None\n"));
  InteropArg arg{0, 0};
  const int ok = convert_stream_arg(value, &arg);
  const std::string error = take_error();
  // The None entry is deleted in either case, since leaving it would block later imports of the
  // module. The old entry returns only if there was one.
  ASSERT_TRUE(test_support::run("del sys.modules['varnox.tessorn']\n"
                                "if _saved is not None: sys.modules['varnox.tessorn'] = _saved\n"));
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(error,
            "ImportError: Unable to import the specified module varnox.tessorn. The module not found or errors "
            "occurred while initializing it.");
}

TEST_F(CompositeConverters, ByteArrays) {
  // The length counts bytes, not items: two 4-byte ints give 8. None succeeds without a buffer and
  // is marked by length -1. The memoryview with step 2 is not contiguous, so no buffer is
  // obtained. The anonymous mapping has 2**31 bytes, one more than a signed 32-bit length can
  // hold; its buffer is obtained first and refused afterwards, which is why that failure still
  // reports held 1.
  const Case cases[] = {
      {"None", "held 0 length -1"},
      {"b'abc'", "held 1 length 3"},
      {"bytearray(b'abcd')", "held 1 length 4"},
      {"array.array('i', [1, 2])", "held 1 length 8"},
      {"memoryview(b'abcdef')[::2]", "BufferError: can't get internal buffer (held 0)"},
      {"mmap.mmap(-1, 2**31)", "BufferError: buffer is too long (held 1)"},
      {"'abc'", "TypeError: can't build byte[] from 'str' (held 0)"},
      {"5", "TypeError: can't build byte[] from 'int' (held 0)"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    ByteArrayArg holder;
    // The holder is initialized before anything else touches it, so that a release is valid even
    // when the conversion fails early.
    byte_array_arg_init(&holder);
    // The view lies in the holder, so this one pointer shows the state after the conversion and
    // again after the release.
    ByteArrayView* view = byte_array_arg_view(&holder);
    std::string result;
    if (convert_byte_array_arg(value, &holder)) {
      result = "held " + std::to_string(view->held) + " length " + std::to_string(view->length);
      // For bytes the view must point at the object's own characters, which shows that nothing was
      // copied.
      if (view->length > 0 && PyBytes_Check(value.get())) {
        EXPECT_EQ(view->data, PyBytes_AS_STRING(value.get()));
      }
    } else {
      result = take_error() + " (held " + std::to_string(view->held) + ")";
    }
    EXPECT_EQ(result, c.expected) << c.value;
    // The release runs after a failure too, because a refused value can still hold its buffer, as
    // the oversized mapping does.
    byte_array_arg_release(&holder);
    byte_array_arg_release(&holder);  // a second release does nothing
    EXPECT_EQ(view->held, 0);
    // Of the values above only the mmap has a close method. It must come after the release, since
    // Python refuses to close a mapping while a buffer of it is exported.
    if (PyObject_HasAttrString(value, "close")) Py_XDECREF(PyObject_CallMethod(value, "close", nullptr));
  }
}

TEST_F(CompositeConverters, ByteArrayReleaseEndsTheExport) {
  Ref buffer(eval("bytearray(b'ab')"));
  ByteArrayArg holder;
  byte_array_arg_init(&holder);
  ASSERT_EQ(convert_byte_array_arg(buffer, &holder), 1);
  // Growing the bytearray from 2 to 10 bytes could move its storage, so Python refuses it while a
  // view is out. The same call succeeding after the release shows that the export has ended.
  EXPECT_EQ(PyByteArray_Resize(buffer, 10), -1);  // exported: cannot resize
  EXPECT_EQ(test_support::take_error_type(), "BufferError");
  byte_array_arg_release(&holder);
  EXPECT_EQ(PyByteArray_Resize(buffer, 10), 0);
}

TEST_F(CompositeConverters, OutArguments) {
  // The target starts at -1, so "accepted -1" means that the item converter did not write: an
  // empty list and [None] both say that there is no default. Only item 0 is read, hence 'ignored'
  // causes no error. The argument must be a list itself, as the MyList row shows.
  const Case cases[] = {
      {"[]", "accepted -1"},
      {"[None]", "accepted -1"},
      {"[5]", "accepted 5"},
      {"[5, 'ignored']", "accepted 5"},
      {"['x']", "TypeError: integer argument expected, got 'str'"},
      {"(5,)", "TypeError: argument should be empty list or list contains default value, not 'tuple'"},
      {"MyList([5])", "TypeError: argument should be empty list or list contains default value, not 'MyList'"},
      {"None", "TypeError: argument should be empty list or list contains default value, not 'NoneType'"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    int32_t target = -1;
    // The holder is given the converter for the item and the place it writes to; its list member
    // starts as null and is filled by convert_out_arg.
    OutArgHolder holder{nullptr, convert_int32_arg, &target};
    std::string result;
    if (convert_out_arg(value, &holder)) {
      // The holder must remember the caller's own list, not a copy, for the result has to reach
      // the caller through it.
      EXPECT_EQ(holder.list, value.get());
      result = "accepted " + std::to_string(target);
    } else {
      result = take_error();
    }
    EXPECT_EQ(result, c.expected) << c.value;
  }
}

// A ref str parameter: the view handed to .NET points into the characters of
// item 0. Python code run by a later argument's conversion, or by .NET during
// the call, may take the item out of the list; the holder keeps it alive
// (and the view valid) until the holder goes, after the call.
TEST_F(CompositeConverters, OutArgumentKeepsItsItemUntilTheHolderGoes) {
  // The finalizer stores str(self), a new plain string. Storing self would bring the dying object
  // back to life, and the test could not tell when it went.
  ASSERT_TRUE(test_support::run(
      "finalized = []\n"
      "class Finalized(str):\n"
      "    def __del__(self):\n"
      "        finalized.append(str(self))\n"))
      << take_error();
  const std::string text = "held only by the list ";
  Ref list(eval("[Finalized('held only by the list ')]"));
  Ref finalized(eval("finalized"));
  ASSERT_TRUE(list && finalized) << take_error();
  {
    // This inner scope is what the test measures: the holder is destroyed at its closing brace,
    // and the finalizer must run then and not before.
    StringView view{};
    OutArgHolder holder{nullptr, convert_string_arg, &view};
    ASSERT_EQ(convert_out_arg(list, &holder), 1) << take_error();
    // A null replacement deletes the slice, so from here on only the holder keeps the item alive.
    ASSERT_EQ(PyList_SetSlice(list, 0, 1, nullptr), 0);  // the list lets its only reference go
    EXPECT_EQ(PyList_GET_SIZE(finalized.get()), 0);
    // Width 1 means one byte per character. The cast to char and the use of length as a byte count
    // below are valid only for that width.
    ASSERT_EQ(view.width, 1);
    EXPECT_EQ(std::string(static_cast<const char*>(view.data), static_cast<size_t>(view.length)), text);
  }
  EXPECT_EQ(test_support::text_of(finalized), "['" + text + "']");
}

TEST_F(CompositeConverters, OutValuesAreWrittenBack) {
  Ref empty(eval("[]"));
  Ref holding(eval("[object()]"));
  // PyList_GET_ITEM gives a borrowed reference. The extra one taken next keeps the old item
  // readable after it is replaced, and is already part of old_count.
  PyObject* old_item = PyList_GET_ITEM(holding.get(), 0);
  Py_INCREF(old_item);
  const Py_ssize_t old_count = Py_REFCNT(old_item);

  PyObject* first = PyUnicode_FromString("first");
  PyObject* second = PyUnicode_FromString("second");
  // The new reference passes to the list, so the test does not release first or second itself. A
  // count of 1 afterwards shows that set_out_arg_value neither leaked a reference nor dropped one
  // too many.
  ASSERT_EQ(set_out_arg_value(empty, first), 0);
  ASSERT_EQ(set_out_arg_value(holding, second), 0);
  EXPECT_EQ(test_support::text_of(empty), "['first']");
  EXPECT_EQ(test_support::text_of(holding), "['second']");
  EXPECT_EQ(Py_REFCNT(first), 1);  // the lists hold the only references
  EXPECT_EQ(Py_REFCNT(second), 1);
  EXPECT_EQ(Py_REFCNT(old_item), old_count - 1);  // the replaced item was released
  Py_DECREF(old_item);
}

// The wrapper cases ask .NET: the bridge to the reference host is started in
// this process, as the module's import does.
class ConvertersWithHost : public ::testing::Test {
 protected:
  // Entry points of the reference host, used to make objects by type name, to declare test types
  // and to count live handles. The signatures are repeated here by hand and nothing checks them
  // against the .NET side.
  struct Control {
    uint64_t (*new_object)(const char*);
    void (*declare_type)(const char*, const char*);
    int64_t (*live_handles)();
  };

  static void SetUpTestSuite() {
    ready_interop_types();
    // The static starts the bridge at most once per process and keeps the outcome, including a
    // failure.
    static const bool started = [] {
      const std::string py_dir = VARNOX_STAGE_PY_DIR;
      // The stage directory is the parent of the Python directory: "/a/stage/py" gives "/a/stage".
      const std::string stage = py_dir.substr(0, py_dir.rfind('/'));
      // The last argument 0 leaves a value that is already in the environment as it is, so a run
      // can point to other directories.
      setenv("NETCORE_WRAPPER_NETCORE_DIR_varnox", (stage + "/runtime").c_str(), 0);
      setenv("NETCORE_WRAPPER_ASSEMBLY_DIR_varnox", (stage + "/assemblies").c_str(), 0);
      return start_interop_bridge("BdrInterop.Varnox.Tabrix", "varnox") == 0;
    }();
    ASSERT_TRUE(started) << take_error();
    // The control members of the reference host, bound as the module binds
    // its bridges: by assembly, class and member name through the running host.
    auto bind = [](const char* member) {
      // The entry stays null if the lookup fails. The lambda returns a value, so it can only use
      // EXPECT; the assertion on the three pointers below is what stops the suite.
      void* entry = nullptr;
      const int32_t result = clr_host_create_delegate(clr_host::get_clr_host(), "BdrInterop.Varnox.Tabrix",
                                                      "Varnox.Refhost.Control", member, &entry);
      EXPECT_EQ(result, 0) << member;
      return entry;
    };
    control_.new_object = reinterpret_cast<uint64_t (*)(const char*)>(bind("refhost_new_object"));
    control_.declare_type = reinterpret_cast<void (*)(const char*, const char*)>(bind("refhost_declare_type"));
    control_.live_handles = reinterpret_cast<int64_t (*)()>(bind("refhost_live_handles"));
    ASSERT_TRUE(control_.new_object && control_.declare_type && control_.live_handles);
    // The cases use these names as .NET types, so they are declared before any object of them is
    // made. The second name is the framework type that the first one counts as.
    control_.declare_type("Varnox.Tests.Collection", "System.Collections.ICollection");
    control_.declare_type("Varnox.Tests.Enumerator", "System.Collections.IEnumerator");
    control_.declare_type("Varnox.Tests.Stream", "System.IO.Stream");
  }

  // Each test is also a leak check. The Refs of the test body are gone before TearDown runs, so
  // the number of live handles must be back where it started.
  void SetUp() override { live_ = control_.live_handles(); }
  void TearDown() override { EXPECT_EQ(control_.live_handles(), live_); }

  // A wrapper of the interop type over a new .NET object of the type; it
  // releases the handle when it goes.
  static PyObject* wrapper_over(PyTypeObject* type, const char* net_type) {
    PyObject* wrapper = type->tp_alloc(type, 0);
    set_wrapper_handle(wrapper, control_.new_object(net_type));
    return wrapper;
  }

  static Control control_;
  int64_t live_ = 0;
};

ConvertersWithHost::Control ConvertersWithHost::control_{};

TEST_F(ConvertersWithHost, WrappersTheDotNetClassAccepts) {
  // The same wrapper type appears over different .NET types to show that the object behind the
  // handle decides where the Python type does not. A _StreamWrapper passes as a list over
  // Varnox.Tests.Collection and is refused over System.Object.
  struct WrapperCase {
    int (*converter)(PyObject*, void*);
    PyTypeObject* type;
    const char* net_type;
    const char* expected;  // "handle" for kind 0 with the wrapper's handle
  } cases[] = {
      // listed among the additional interfaces: no .NET question
      {convert_list_arg, &IListWrapper_Type, "System.Object", "handle"},
      {convert_list_arg, &StreamWrapper_Type, "Varnox.Tests.Collection", "handle"},
      {convert_list_arg, &StreamWrapper_Type, "System.Object",
       "TypeError: can't build List value from 'varnox.tabrix._bindrel._interop._StreamWrapper'"},
      {convert_enumerator_arg, &StreamWrapper_Type, "Varnox.Tests.Enumerator", "handle"},
      {convert_enumerator_arg, &IListWrapper_Type, "Varnox.Tests.Collection",
       "TypeError: can't build IEnumerator value from 'varnox.tabrix._bindrel._interop._IListWrapper'"},
      {convert_array_list_arg, &IListWrapper_Type, "System.Collections.ArrayList", "handle"},
      {convert_array_list_arg, &IListWrapper_Type, "Varnox.Tests.Collection",
       "TypeError: can't build ArrayList value from 'varnox.tabrix._bindrel._interop._IListWrapper'"},
      {convert_stream_arg, &IListWrapper_Type, "Varnox.Tests.Stream", "handle"},
      {convert_stream_arg, &IListWrapper_Type, "System.Object",
       "TypeError: can't build Stream from 'varnox.tabrix._bindrel._interop._IListWrapper'"},
  };
  for (const WrapperCase& c : cases) {
    Ref wrapper(wrapper_over(c.type, c.net_type));
    // The handle is known only at run time, so the word "handle" in the table is replaced here by
    // the text with the real number.
    const std::string expected =
        std::string(c.expected) == "handle" ? "kind 0 payload " + std::to_string(wrapper_handle(wrapper)) : c.expected;
    EXPECT_EQ(converted(c.converter, wrapper), expected) << c.type->tp_name << " over " << c.net_type;
  }
}

TEST_F(ConvertersWithHost, VariantOfALiveWrapper) {
  Ref wrapper(wrapper_over(&StreamWrapper_Type, "System.Object"));
  EXPECT_EQ(converted(convert_variant_arg, wrapper), "kind 1 payload " + std::to_string(wrapper_handle(wrapper)));
}

}  // namespace
