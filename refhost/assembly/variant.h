// The .NET side's codec for object-typed arguments and results: an InteropArg
// of the variant kinds 0..16 is read, through the value readers the module
// handed over, into a Value that holds no Python object; and a Value is built
// back into a new Python object through the value builders.
//
// What .NET makes of each kind, and what comes back:
//   0 None              null                      None
//   1, 2 wrappers       the object (a value object is copied, as .NET boxes)
//                                                 a new wrapper of its registered type
//   3 str               String (UTF-16)           str
//   4 bytes-like        Byte[]                    bytearray
//   5 bool              Boolean                   bool
//   6 int               Int32, Int64 or UInt64    int
//   7 float             Double                    float
//   8, 9 Decimal, DecimalTuple  Decimal           decimal.Decimal
//   10 datetime         DateTime (naive: kind 0), DateTimeOffset (aware)
//                                                 datetime.datetime (aware with its offset)
//   11 date             DateTime at midnight      datetime.datetime
//   12 time             DateTime or DateTimeOffset on 0001-01-01
//                                                 datetime.datetime
//   13 timedelta        TimeSpan                  datetime.timedelta
//   14 UUID             Guid                      uuid.UUID
//   15, 16 list, tuple  Object[] of the items     list (no tuple builder exists)
//
// Failures follow .NET: when a reader or builder reports an error, the
// pending Python error is taken with the catch-and-format callback and a
// PythonCallbackException carrying its text is thrown on the call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge.h"
#include "model.h"
#include "py_callbacks.h"

namespace refhost {

// The characters of a string view, in its width, as .NET's UTF-16 string.
std::u16string view_to_utf16(const StringView& view);
// UTF-8 of a UTF-16 string, for journal texts; a lone surrogate becomes U+FFFD.
std::string utf16_to_text(const std::u16string& units);

enum class ValueKind : int32_t {
  kNull,
  kObject,
  kString,
  kBytes,
  kBool,
  kInteger,
  kDouble,
  kDecimal,
  kDateTime,        // date.value with its kind bits; date.offset for kinds 2 and 3
  kDateTimeOffset,  // date.value the clock time, date.offset its offset
  kTimeSpan,
  kGuid,
  kList,
  kTuple,
};

// The boxed integer type .NET chose (the read_integer kinds).
enum class IntegerKind : int32_t { kInt32 = 1, kInt64 = 2, kUInt64 = 3 };

struct Value {
  ValueKind kind = ValueKind::kNull;
  ObjectPtr object;
  std::u16string text;
  std::vector<uint8_t> bytes;
  bool boolean = false;
  IntegerKind integer_kind = IntegerKind::kInt32;
  uint64_t integer = 0;  // two's complement bits for the signed kinds
  double number = 0;
  py::NetDecimal decimal{};
  py::DateTimeRecord date{};
  int64_t ticks = 0;
  std::array<uint8_t, 16> guid{};
  std::vector<Value> items;

  int64_t as_int64() const { return static_cast<int64_t>(integer); }
};

// The exception type name thrown for a Python error met during a call.
extern const char* const kPythonCallbackException;

// Reads the argument into *out; false after throwing on `call`.
bool decode_variant(Call& call, const InteropArg& arg, Value* out);

// A new reference to the Python object for the value; null after throwing on
// `call`.
void* build_python(Call& call, const Value& value);

// Takes a pending Python error away as text and throws it on `call`; false
// when no error was pending.
bool rethrow_python_error(Call& call);

// Object.Equals of the boxed values: the same kind (and integer kind) and
// equal contents; objects by object_equals; lists element by element.
bool value_equals(const Value& a, const Value& b);

// A stable description of the value, for journals and tests, e.g.
// Int32(5), String("a"), Decimal(150, scale=2, negative=0),
// DateTime(ticks=630822816000000000, kind=1), Object[Int32(1), Null].
std::string value_text(const Value& value);

}  // namespace refhost
