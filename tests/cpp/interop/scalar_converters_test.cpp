// The scalar and string argument converters and the argument helpers.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "python_values.h"
#include "scalar_converters.h"

namespace {

using test_support::eval;
using test_support::Ref;
using test_support::take_error;

enum class Kind { kBool, kInt16, kInt32, kInt64, kUInt8, kDouble, kFloat, kChar, kString };

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The converted target as text, or the refusal as "Type: message". A refusal
// must leave exactly the converter's error pending, a success none.
std::string convert(Kind kind, PyObject* value) {
  union {
    uint8_t byte;
    int16_t i16;
    int32_t i32;
    int64_t i64;
    double f64;
    float f32;
    char16_t unit;
  } out{};
  StringView view;
  int ok = 0;
  switch (kind) {
    case Kind::kBool: ok = convert_bool_arg(value, &out.byte); break;
    case Kind::kInt16: ok = convert_int16_arg(value, &out.i16); break;
    case Kind::kInt32: ok = convert_int32_arg(value, &out.i32); break;
    case Kind::kInt64: ok = convert_int64_arg(value, &out.i64); break;
    case Kind::kUInt8: ok = convert_uint8_arg(value, &out.byte); break;
    case Kind::kDouble: ok = convert_double_arg(value, &out.f64); break;
    case Kind::kFloat: ok = convert_float_arg(value, &out.f32); break;
    case Kind::kChar: ok = convert_char_arg(value, &out.unit); break;
    case Kind::kString: ok = convert_string_arg(value, &view); break;
  }
  if (!ok) {
    EXPECT_TRUE(PyErr_Occurred());
    return take_error();
  }
  EXPECT_FALSE(PyErr_Occurred());
  switch (kind) {
    case Kind::kBool:
    case Kind::kUInt8: return std::to_string(out.byte);
    case Kind::kInt16: return std::to_string(out.i16);
    case Kind::kInt32: return std::to_string(out.i32);
    case Kind::kInt64: return std::to_string(out.i64);
    case Kind::kDouble: return format("%.17g", out.f64);
    case Kind::kFloat: return format("%.9g", out.f32);
    case Kind::kChar: {
      char text[16];
      std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(out.unit));
      return text;
    }
    case Kind::kString:
      if (view.length >= 0 && view.data != PyUnicode_DATA(value)) return "view outside the str's storage";
      return "length " + std::to_string(view.length) + " width " + std::to_string(view.width);
  }
  return "";
}

struct ConverterCase {
  const char* value;  // a Python expression
  Kind kind;
  const char* expected;
};

// Each converter accepts its own kind only, so that overload chains can rely
// on refusals.
const ConverterCase kConverterCases[] = {
    {"True", Kind::kBool, "1"},
    {"False", Kind::kBool, "0"},
    {"1", Kind::kBool, "TypeError: can't build bool from 'int'"},
    {"None", Kind::kBool, "TypeError: can't build bool from 'NoneType'"},

    {"5", Kind::kInt32, "5"},
    // Either side of one digit's reach (2**30): read from the digit, or the general way.
    {"0", Kind::kInt32, "0"},
    {"-1", Kind::kInt32, "-1"},
    {"2**30 - 1", Kind::kInt32, "1073741823"},
    {"-2**30 + 1", Kind::kInt32, "-1073741823"},
    {"2**30", Kind::kInt32, "1073741824"},
    {"-2**30", Kind::kInt32, "-1073741824"},
    {"-2**31", Kind::kInt32, "-2147483648"},
    {"2**31 - 1", Kind::kInt32, "2147483647"},
    {"2**31", Kind::kInt32, "OverflowError: Python int too large to convert to C long"},
    {"-2**31 - 1", Kind::kInt32, "OverflowError: Python int too large to convert to C long"},
    {"2**70", Kind::kInt32, "OverflowError: Python int too large to convert to C long"},
    {"True", Kind::kInt32, "TypeError: integer argument expected, got 'bool'"},
    {"1.0", Kind::kInt32, "TypeError: integer argument expected, got 'float'"},
    {"'1'", Kind::kInt32, "TypeError: integer argument expected, got 'str'"},
    {"MyInt(7)", Kind::kInt32, "7"},
    {"Color.RED", Kind::kInt32, "TypeError: integer argument expected, got 'Color'"},
    {"Flags.A", Kind::kInt32, "TypeError: integer argument expected, got 'Flags'"},

    {"-32768", Kind::kInt16, "-32768"},
    {"32767", Kind::kInt16, "32767"},
    {"40000", Kind::kInt16, "OverflowError: value '40000' is out of the INT16 range"},
    {"-32769", Kind::kInt16, "OverflowError: value '-32769' is out of the INT16 range"},
    {"2**31", Kind::kInt16, "OverflowError: Python int too large to convert to C long"},
    {"False", Kind::kInt16, "TypeError: integer argument expected, got 'bool'"},

    {"2**63 - 1", Kind::kInt64, "9223372036854775807"},
    {"-2**63", Kind::kInt64, "-9223372036854775808"},
    {"2**31", Kind::kInt64, "2147483648"},
    {"2**63", Kind::kInt64, "OverflowError: int too big to convert"},
    {"1.5", Kind::kInt64, "TypeError: integer argument expected, got 'float'"},

    {"0", Kind::kUInt8, "0"},
    {"255", Kind::kUInt8, "255"},
    {"256", Kind::kUInt8, "OverflowError: value '256' is out of the UINT8 range"},
    {"2**32 - 1", Kind::kUInt8, "OverflowError: value '4294967295' is out of the UINT8 range"},
    {"2**32", Kind::kUInt8, "OverflowError: Python int too large to convert to C unsigned long"},
    {"-1", Kind::kUInt8, "OverflowError: can't convert negative value to unsigned int"},
    {"True", Kind::kUInt8, "TypeError: integer argument expected, got 'bool'"},

    {"1.5", Kind::kDouble, "1.5"},
    {"MyFloat(-2.25)", Kind::kDouble, "-2.25"},
    {"float('inf')", Kind::kDouble, "inf"},
    {"1", Kind::kDouble, "TypeError: numeric argument expected, got 'int'"},
    {"True", Kind::kDouble, "TypeError: numeric argument expected, got 'bool'"},
    {"Decimal('1.5')", Kind::kDouble, "TypeError: numeric argument expected, got 'decimal.Decimal'"},

    {"0.1", Kind::kFloat, "0.100000001"},
    {"1e39", Kind::kFloat, "inf"},
    {"-1e39", Kind::kFloat, "-inf"},
    {"3.4028235e38", Kind::kFloat, "3.40282347e+38"},  // above FLT_MAX, rounds down to it
    {"2.0**128 - 2.0**103", Kind::kFloat, "inf"},       // the midpoint rounds to even: infinity
    {"1", Kind::kFloat, "TypeError: numeric argument expected, got 'int'"},

    {"'A'", Kind::kChar, "U+0041"},
    {"'\\u00e9'", Kind::kChar, "U+00E9"},
    {"'\\uffff'", Kind::kChar, "U+FFFF"},
    {"MyStr('z')", Kind::kChar, "U+007A"},
    {"'ab'", Kind::kChar, "TypeError: string must contain one UTF-16 code unit"},
    {"''", Kind::kChar, "TypeError: string must contain one UTF-16 code unit"},
    {"'\\U0001F600'", Kind::kChar, "TypeError: string must contain one UTF-16 code unit"},
    {"None", Kind::kChar, "TypeError: can't build Char from 'NoneType'"},
    {"65", Kind::kChar, "TypeError: can't build Char from 'int'"},
    {"'\\ud800'", Kind::kChar,
     "UnicodeEncodeError: 'utf-16' codec can't encode character '\\ud800' in position 0: surrogates not allowed"},

    {"None", Kind::kString, "length -1 width 0"},
    {"''", Kind::kString, "length 0 width 1"},
    {"'abc'", Kind::kString, "length 3 width 1"},
    {"'caf\\u00e9'", Kind::kString, "length 4 width 1"},
    {"'\\u20ac1'", Kind::kString, "length 2 width 2"},
    {"'a\\U0001F600'", Kind::kString, "length 2 width 4"},
    {"MyStr('xy')", Kind::kString, "length 2 width 1"},
    {"5", Kind::kString, "TypeError: can't build String from 'int'"},
    {"b'x'", Kind::kString, "TypeError: can't build String from 'bytes'"},
};

TEST(ScalarConverters, AcceptOnlyTheirKind) {
  for (const ConverterCase& c : kConverterCases) {
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    EXPECT_EQ(convert(c.kind, value), c.expected) << c.value << " as kind " << static_cast<int>(c.kind);
  }
}

TEST(IsIntegerValue, EnumerationMembersAreNoIntegers) {
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"1", 1}, {"MyInt(1)", 1}, {"True", 0}, {"1.0", 0}, {"Color.RED", 0}, {"Flags.A", 0}, {"'1'", 0}};
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    EXPECT_EQ(is_integer_value(value), c.expected) << c.value;
    EXPECT_FALSE(PyErr_Occurred()) << take_error();
  }
}

TEST(IsIntegerValue, TakesTheMetaclassUnderEitherName) {
  // Before 3.11 the enumeration metaclass is only called EnumMeta: the
  // interpreters from 3.11 on run as those without the newer name.
  Ref subclass(eval("MyInt(1)"));
  Ref member(eval("Color.RED"));
  ASSERT_TRUE(test_support::run(
      "_saved_type = enum.EnumMeta\n_had_type = hasattr(enum, 'EnumType')\n"
      "if _had_type: del enum.EnumType\n"));
  const int subclass_result = is_integer_value(subclass);
  const int member_result = is_integer_value(member);
  ASSERT_TRUE(test_support::run("del enum.EnumMeta\n"));
  const int without_either = is_integer_value(subclass);
  const std::string error = take_error();
  ASSERT_TRUE(test_support::run("enum.EnumMeta = _saved_type\nif _had_type: enum.EnumType = _saved_type\n"));
  EXPECT_EQ(subclass_result, 1);
  EXPECT_EQ(member_result, 0);
  EXPECT_EQ(without_either, -1);
  EXPECT_EQ(error,
            "ImportError: Unable to import the specified type EnumType from the module enum. The type not found or "
            "errors occurred while initializing it.");
}

TEST(IsIntegerValue, FailedEnumImportIsPending) {
  Ref value(eval("MyInt(3)"));
  ASSERT_TRUE(test_support::run("import sys\n_saved_enum = sys.modules['enum']\nsys.modules['enum'] = None\n"));
  const int result = is_integer_value(value);
  const std::string error = take_error();
  ASSERT_TRUE(test_support::run("sys.modules['enum'] = _saved_enum\n"));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(error,
            "ImportError: Unable to import the specified module enum. The module not found or errors occurred while "
            "initializing it.");
  // The converters pass the import error on unchanged.
  int32_t out = 0;
  ASSERT_TRUE(test_support::run("sys.modules['enum'] = None\n"));
  EXPECT_EQ(convert_int32_arg(value, &out), 0);
  EXPECT_EQ(take_error().rfind("ImportError: Unable to import", 0), 0u);
  ASSERT_TRUE(test_support::run("sys.modules['enum'] = _saved_enum\n"));
}

TEST(CheckArgCount, MessagesAndBounds) {
  struct Case {
    Py_ssize_t given;
    const char* name;
    Py_ssize_t min, max;
    const char* expected;  // "" when the count is within the bounds
  } cases[] = {
      {2, "pop", 0, 1, "TypeError: pop() takes at most 1 argument (2 given)"},
      {0, nullptr, 1, 1, "TypeError: function takes exactly 1 argument (0 given)"},
      {3, "insert", 2, 2, "TypeError: insert() takes exactly 2 arguments (3 given)"},
      {1, "index", 2, 4, "TypeError: index() takes at least 2 arguments (1 given)"},
      {5, "index", 2, 4, "TypeError: index() takes at most 4 arguments (5 given)"},
      {1, "pop", 0, 1, ""},
      {0, "pop", 0, 1, ""},
  };
  for (const Case& c : cases) {
    const bool raised = check_arg_count(c.given, c.name, c.min, c.max);
    EXPECT_EQ(raised, *c.expected != '\0') << c.expected;
    EXPECT_EQ(take_error(), c.expected);
  }
  const std::string long_name(200, 'n');
  EXPECT_TRUE(check_arg_count(3, long_name.c_str(), 0, 0));
  EXPECT_EQ(take_error(), "TypeError: " + std::string(150, 'n') + "() takes exactly 0 arguments (3 given)");
}

TEST(IndexArguments, OptionalIndexFromTheFirstItem) {
  struct Case {
    const char* args;
    bool ok;
    Py_ssize_t index;
    const char* error;
  } cases[] = {
      {"(None,)", true, -7, ""},
      {"(5, 'ignored')", true, 5, ""},
      {"(-3,)", true, -3, ""},
      {"(MyInt(4),)", true, 4, ""},
      {"(2**70,)", false, -7, "OverflowError: cannot fit 'int' into an index-sized integer"},
      {"('a',)", false, -7, "TypeError: argument should be integer or None, not 'str'"},
      {"(1.0,)", false, -7, "TypeError: argument should be integer or None, not 'float'"},
  };
  for (const Case& c : cases) {
    Ref args(eval(c.args));
    Py_ssize_t index = -7;
    EXPECT_EQ(parse_optional_index_arg(args, &index), c.ok) << c.args;
    EXPECT_EQ(index, c.index) << c.args;
    EXPECT_EQ(take_error(), c.error) << c.args;
  }
  Ref none(eval("None"));
  Py_ssize_t index = 0;
  EXPECT_FALSE(convert_index_arg(none, &index));
  EXPECT_EQ(take_error(), "TypeError: argument should be integer or None, not 'NoneType'");
}

TEST(SliceHelpers, MatchTheInterpreter) {
  struct Case {
    const char* slice;
    Py_ssize_t length;
    const char* expected;  // "start stop step count" or the error
  } cases[] = {
      {"slice(None)", 5, "0 5 1 5"},
      {"slice(None, None, -1)", 5, "4 -1 -1 5"},
      {"slice(1, 3)", 5, "1 3 1 2"},
      {"slice(None, None, 2)", 5, "0 5 2 3"},
      {"slice(-10, 10)", 5, "0 5 1 5"},
      {"slice(None, None, 0)", 5, "ValueError: slice step cannot be zero"},
      {"slice(1.5, None)", 5,
       "TypeError: slice indices must be integers or None or have an __index__ method"},
  };
  for (const Case& c : cases) {
    Ref slice(eval(c.slice));
    Py_ssize_t start = 0, stop = 0, step = 0;
    std::string result;
    if (slice_unpack(slice, &start, &stop, &step) < 0) {
      result = take_error();
    } else {
      const Py_ssize_t count = slice_adjust_indices(c.length, &start, &stop, step);
      result = std::to_string(start) + " " + std::to_string(stop) + " " + std::to_string(step) + " " +
               std::to_string(count);
    }
    EXPECT_EQ(result, c.expected) << c.slice;
  }
}

}  // namespace
