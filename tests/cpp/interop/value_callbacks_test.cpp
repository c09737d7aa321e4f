// The value reader, value builder, buffer and wrap groups of the static
// callback table, the table record itself and the generic reader table.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "list_callbacks.h"
#include "python_values.h"
#include "result_conversion.h"
#include "scalar_converters.h"
#include "static_callbacks.h"
#include "stream_callbacks.h"
#include "value_callbacks.h"

namespace {

using test_support::eval;
using test_support::Ref;
using test_support::take_error;
using test_support::text_of;

template <typename Fn>
const void* address(Fn* fn) {
  return reinterpret_cast<const void*>(fn);
}

// Slot n of a group record, read as .NET reads it.
const void* slot(const void* group, int n) { return static_cast<const void* const*>(group)[n]; }

TEST(StaticCallbacks, GroupsAndSlotsInWireOrder) {
  const StaticCallbacks* record = get_static_callbacks();
  const void* const groups[] = {get_value_reader_callbacks(), get_value_builder_callbacks(), get_buffer_callbacks(),
                                get_wrap_callbacks(),         get_iterator_callbacks(),      get_list_callbacks(),
                                get_list_item_callbacks(),    get_sequence_callbacks(),      get_stream_callbacks()};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(slot(record, i), groups[i]) << "group " << i;

  const void* const readers[] = {address(read_str_view), address(read_truth),         address(read_integer),
                                 address(read_double),   address(read_decimal),       address(read_decimal_tuple),
                                 address(read_datetime), address(read_date),          address(read_time),
                                 address(read_timespan), address(read_guid)};
  const void* const builders[] = {address(wrap_handle_by_type_key), address(build_bool),
                                  address(build_int32),             address(build_uint32),
                                  address(build_int64),             address(build_uint64),
                                  address(build_double),            address(build_py_decimal),
                                  address(build_py_datetime),       address(build_py_datetime_offset),
                                  address(build_py_timedelta),      address(build_py_timezone),
                                  address(build_py_guid_callback),  address(build_py_char_callback)};
  const void* const buffers[] = {address(buffer_record_size), address(buffer_record_init), address(buffer_acquire),
                                 address(buffer_release)};
  struct Group {
    const void* record;
    const void* const* slots;
    size_t count;
  } expected[] = {{record->value_readers, readers, std::size(readers)},
                  {record->value_builders, builders, std::size(builders)},
                  {record->buffers, buffers, std::size(buffers)}};
  for (const Group& group : expected) {
    for (size_t n = 0; n < group.count; ++n) EXPECT_EQ(slot(group.record, static_cast<int>(n)), group.slots[n]) << n;
  }
  EXPECT_EQ(slot(record->wraps, 0), address(wrap_handle_by_type_key_status));
  EXPECT_EQ(slot(record->lists, 10), address(unicode_to_utf16_buffer));
}

// The slots whose readers are generated hold those; every other slot holds
// a reader that fails cleanly with the element type's name.
TEST(GenericCallbacks, TwoHundredSlotsGeneratedOrFailingCleanly) {
  const GenericCallbacks* table = get_generic_callbacks();
  std::set<const void*> distinct(std::begin(table->entries), std::end(table->entries));
  EXPECT_EQ(distinct.size(), 200u);
  EXPECT_EQ(distinct.count(nullptr), 0u);
  std::set<int> generated;
  for (const GeneratedElementReaders* e = g_generated_element_readers; e->index >= 0; ++e) {
    generated.insert(e->index);
    EXPECT_EQ(*static_cast<const void* const*>(table->entries[e->index]), e->list_reader) << e->index;
    EXPECT_EQ(*static_cast<const void* const*>(table->entries[e->index + kElementTypeCount]), e->sequence_reader)
        << e->index;
  }
  Ref list(eval("['a']"));
  for (int i = 0; i < kElementTypeCount; ++i) {
    ASSERT_NE(generic_element_type_name(i), nullptr) << i;
    if (generated.count(i)) continue;
    const ListElementReader list_reader = *static_cast<const ListElementReader*>(table->entries[i]);
    const SequenceElementReader sequence_reader =
        *static_cast<const SequenceElementReader*>(table->entries[i + kElementTypeCount]);
    char element[64] = {};
    EXPECT_EQ(list_reader(list, 0, element), -1);
    const std::string expected =
        std::string("TypeError: element reader not available for '") + generic_element_type_name(i) + "'";
    EXPECT_EQ(take_error(), expected);
    PyObject* item = reinterpret_cast<PyObject*>(0x1);
    EXPECT_EQ(sequence_reader(list, 0, &item, element), -1);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(take_error(), expected);
  }
  EXPECT_STREQ(generic_element_type_name(0), "CellArea");
  EXPECT_STREQ(generic_element_type_name(91), "XmlMap");
  EXPECT_STREQ(generic_element_type_name(96), "System.Object");
  EXPECT_STREQ(generic_element_type_name(99), "System.String");
  EXPECT_EQ(generic_element_type_name(100), nullptr);
}

TEST(ValueReaders, Integers) {
  struct Case {
    const char* value;
    const char* expected;  // "kind value" or the error
  } cases[] = {
      {"5", "1 5"},
      {"-1", "1 -1"},
      {"2**31 - 1", "1 2147483647"},
      {"-2**31", "1 -2147483648"},
      {"2**31", "2 2147483648"},
      {"2**40", "2 1099511627776"},
      {"-2**63", "2 -9223372036854775808"},
      {"2**63", "3 -9223372036854775808"},  // the bits of 2**63
      {"2**64 - 1", "3 -1"},
      {"2**64", "TypeError: can't build integer value from 'int'"},
      {"-2**63 - 1", "TypeError: can't build integer value from 'int'"},
      {"'5'", "TypeError: can't build integer value from 'str'"},
      {"1.0", "TypeError: can't build integer value from 'float'"},
      {"True", "1 1"},
      {"Color.RED", "1 1"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    int64_t out = 0;
    const int32_t kind = read_integer(value, &out);
    EXPECT_EQ(kind ? std::to_string(kind) + " " + std::to_string(out) : take_error(), c.expected) << c.value;
  }
}

TEST(ValueReaders, DoublesTruthAndStrings) {
  double number = 0;
  Ref half(eval("1.5"));
  ASSERT_EQ(read_double(half, &number), 1);
  EXPECT_EQ(number, 1.5);
  Ref text(eval("'x'"));
  EXPECT_EQ(read_double(text, &number), 0);
  EXPECT_EQ(take_error(), "TypeError: must be real number, not str");

  ASSERT_TRUE(test_support::run("class Undecided:\n    def __bool__(self): raise ValueError('no')\n"));
  struct Case {
    const char* value;
    uint8_t expected;
    const char* error;
  } cases[] = {{"[]", 0, ""}, {"[0]", 1, ""}, {"0.0", 0, ""}, {"Undecided()", 1, "ValueError: no"}};
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    EXPECT_EQ(read_truth(value), c.expected) << c.value;
    EXPECT_EQ(take_error(), c.error) << c.value;
  }

  StringView view;
  Ref wide(eval("'\\u20ac'"));
  ASSERT_EQ(read_str_view(wide, &view), 1);
  EXPECT_EQ(view.length, 1);
  EXPECT_EQ(view.width, 2);
  Ref number_object(eval("5"));
  EXPECT_EQ(read_str_view(number_object, &view), 0);
  EXPECT_EQ(take_error(), "TypeError: can't build String from 'int'");
}

TEST(ValueBuilders, Scalars) {
  struct Case {
    PyObject* built;
    const char* expected;  // repr
  } cases[] = {
      {build_bool(0x100), "False"},  // only the low byte counts
      {build_bool(2), "True"},
      {build_bool(0), "False"},
      {build_int32(-1), "-1"},
      {build_uint32(0xFFFFFFFFu), "4294967295"},
      {build_int64(INT64_MIN), "-9223372036854775808"},
      {build_uint64(UINT64_MAX), "18446744073709551615"},
      {build_double(0.25), "0.25"},
      {build_py_char_callback(u'A'), "'A'"},
      {build_py_char_callback(0xFEFF), "'\\ufeff'"},
      // any code unit, an unpaired surrogate too, is a character
      {build_py_char_callback(0xD800), "'\\ud800'"},
      {build_py_char_callback(0xDFFF), "'\\udfff'"},
  };
  for (const Case& c : cases) {
    Ref built(c.built);
    ASSERT_TRUE(built.get()) << c.expected << ": " << take_error();
    Ref repr(PyObject_Repr(built));
    EXPECT_EQ(text_of(repr), c.expected);
  }
}

TEST(BufferCallbacks, BorrowAndRelease) {
  EXPECT_EQ(buffer_record_size(), 80);
  Py_buffer record;
  std::memset(&record, 0xAB, sizeof record);
  buffer_record_init(&record);
  const Py_buffer zero{};
  EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0);

  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"b'abc'", "1 held 1 length 3"},
      {"bytearray()", "1 held 1 length 0"},
      {"5", "0 held 0 BufferError: can't get internal buffer"},
      {"memoryview(b'abcdef')[::2]", "0 held 0 BufferError: can't get internal buffer"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    buffer_record_init(&record);
    ByteArrayView view{0, -1, nullptr};
    const int32_t ok = buffer_acquire(value, &record, &view);
    std::string result = std::to_string(ok) + " held " + std::to_string(view.held);
    result += ok ? " length " + std::to_string(view.length) : " " + take_error();
    EXPECT_EQ(result, c.expected) << c.value;
    if (ok && PyBytes_Check(value.get())) {
      EXPECT_EQ(view.data, PyBytes_AS_STRING(value.get()));
    }
    if (view.held) buffer_release(&record);
  }

  // Release ends the export: the bytearray can change size again.
  Ref buffer(eval("bytearray(b'xy')"));
  buffer_record_init(&record);
  ByteArrayView view{0, -1, nullptr};
  ASSERT_EQ(buffer_acquire(buffer, &record, &view), 1);
  EXPECT_EQ(PyByteArray_Resize(buffer, 5), -1);
  take_error();
  buffer_release(&record);
  EXPECT_EQ(PyByteArray_Resize(buffer, 5), 0);
}

TEST(UnicodeToUtf16Buffer, CodeUnitsOwnedByABytesObject) {
  struct Case {
    const char* value;
    std::u16string units;
  } cases[] = {{"'abc'", u"abc"}, {"''", u""}, {"'\\u20ac\\U0001F600'", u"\u20ac\U0001F600"}};
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    PyObject* owner = nullptr;
    int32_t count = -1;
    const char16_t* units = nullptr;
    ASSERT_EQ(unicode_to_utf16_buffer(value, &owner, &count, &units), 1) << take_error();
    ASSERT_TRUE(owner && PyBytes_Check(owner));
    EXPECT_EQ(std::u16string(units, static_cast<size_t>(count)), c.units) << c.value;
    EXPECT_EQ(Py_REFCNT(owner), 1);  // .NET holds the only reference and drops it after reading
    Py_DECREF(owner);
  }
  struct Refusal {
    const char* value;
    const char* error;
  } refusals[] = {
      {"5", "TypeError: can't build Char from 'int'"},
      {"None", "TypeError: can't build Char from 'NoneType'"},
      {"'\\udc00'",
       "UnicodeEncodeError: 'utf-16' codec can't encode character '\\udc00' in position 0: surrogates not allowed"},
  };
  for (const Refusal& r : refusals) {
    Ref value(eval(r.value));
    PyObject* owner = nullptr;
    int32_t count = -1;
    const char16_t* units = nullptr;
    EXPECT_EQ(unicode_to_utf16_buffer(value, &owner, &count, &units), 0);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(take_error(), r.error);
  }
}

}  // namespace
