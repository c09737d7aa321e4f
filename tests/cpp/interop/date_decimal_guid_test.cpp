// DateTime, DateTimeOffset, TimeSpan, decimal and Guid forms: converters,
// readers, builders and the calendar and decimal arithmetic under them.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "date_decimal_guid.h"
#include "python_values.h"

namespace {

using test_support::eval;
using test_support::Ref;
using test_support::take_error;
using test_support::text_of;

// A date word holds the ticks in its low bits and the kind in the top two. For example
// 630822816000000000 with bit 62 set prints as "ticks 630822816000000000 kind 1".
std::string word_text(uint64_t word) {
  return "ticks " + std::to_string(word & kDateTimeTicksMask) + " kind " + std::to_string(word >> 62);
}

std::string decimal_text(const NetDecimal& d) {
  // The mantissa is a 96-bit integer in three 32-bit words, hi above mid above lo. The casts come
  // before the shifts, because shifting a 32-bit word by 64 or 32 would be undefined.
  unsigned __int128 mantissa = (static_cast<unsigned __int128>(d.hi) << 64) |
                               (static_cast<unsigned __int128>(d.mid) << 32) | d.lo;
  std::string digits;
  // The loop runs at least once, so a zero mantissa prints "0" and not an empty string.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
    mantissa /= 10;
  } while (mantissa != 0);
  // The scale is in bits 16 to 23 of the flags and the sign in bit 31. With lo 150 and flags (2 <<
  // 16) | 0x80000000 the result is "150 scale 2 sign 1".
  return digits + " scale " + std::to_string((d.flags >> 16) & 0xFF) + " sign " + std::to_string(d.flags >> 31);
}

class DateDecimalGuid : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // These names are used by the expressions in the case tables. The two offset classes return a
    // wrong type and raise, to cover both ways in which utcoffset can fail. places(27, '15') is 0.
    // followed by 27 zeros and 15, so its last digit stands in the 29th decimal place.
    ASSERT_TRUE(test_support::run(
        "class BadOffset(dt):\n"
        "    def utcoffset(self): return 5\n"
        "class RaisingOffset(dt):\n"
        "    def utcoffset(self): raise KeyError('offset')\n"
        "class MyDate(date): pass\n"
        "plus2 = timezone(timedelta(hours=2))\n"
        "minus2 = timezone(timedelta(hours=-2))\n"
        "def places(n, digits): return Decimal('0.' + '0' * n + digits)\n"))
        << take_error();
  }
};

TEST_F(DateDecimalGuid, DateTimeParameters) {
  // Ticks are units of 100 nanoseconds from the start of year 1. An aware value has its offset
  // subtracted and gets kind 1. 01:00 on the first day at +2 would fall before year 1, and 23:00
  // on the last day at -2 in year 10000, so both overflow. A bare time has no date to move: 01:00
  // at +2 is -1 hour, which wraps to 23:00, or 828000000000 ticks.
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"dt(1, 1, 1)", "ticks 0 kind 0"},
      {"dt(9999, 12, 31, 23, 59, 59, 999999)", "ticks 3155378975999999990 kind 0"},
      {"dt(2000, 1, 1, 12, 30, 15, 250000)", "ticks 630823266152500000 kind 0"},
      // an aware value crosses as its UTC instant
      {"dt(2000, 1, 1, tzinfo=timezone.utc)", "ticks 630822816000000000 kind 1"},
      {"dt(2000, 1, 1, 2, 0, tzinfo=plus2)", "ticks 630822816000000000 kind 1"},
      {"dt(1, 1, 1, 1, 0, tzinfo=plus2)", "OverflowError: value too large or too small for .Net DateTime"},
      {"dt(9999, 12, 31, 23, tzinfo=minus2)", "OverflowError: value too large or too small for .Net DateTime"},
      {"date(2024, 2, 29)", "ticks 638447616000000000 kind 0"},
      {"MyDate(2000, 1, 1)", "ticks 630822816000000000 kind 0"},
      {"time(12, 30)", "ticks 450000000000 kind 0"},
      // the time of day minus the offset, wrapped into the day
      {"time(1, 0, tzinfo=plus2)", "ticks 828000000000 kind 1"},
      {"time(1, 0, tzinfo=minus2)", "ticks 108000000000 kind 1"},
      {"BadOffset(2000, 1, 1, tzinfo=timezone.utc)", "TypeError: instance utcoffset() return wrong value"},
      {"RaisingOffset(2000, 1, 1, tzinfo=timezone.utc)", "KeyError: 'offset'"},
      {"BadOffset(2000, 1, 1)", "ticks 630822816000000000 kind 0"},  // naive: utcoffset is not asked
      {"5", "TypeError: can't build DateTime from 'int'"},
      {"None", "TypeError: can't build DateTime from 'NoneType'"},
      {"timedelta(1)", "TypeError: can't build DateTime from 'datetime.timedelta'"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    uint64_t word = 0;
    const std::string result = convert_datetime_arg(value, &word) ? word_text(word) : take_error();
    EXPECT_EQ(result, c.expected) << c.value;
  }
}

TEST_F(DateDecimalGuid, ObjectReadersKeepTheClockTimeAndOffset) {
  // The readers do not move the value to UTC as the converter does. 02:00 at +2 keeps the ticks of
  // 02:00, and the offset is returned beside it as 72000000000 ticks. The kind bits stay 0, so the
  // status alone tells naive (1) from aware (2); 0 means that an exception is pending.
  struct Case {
    const char* value;
    int32_t (*reader)(PyObject*, DateTimeRecord*);
    const char* expected;
  } cases[] = {
      {"dt(2000, 1, 1, 2, 0)", read_datetime, "1 ticks 630822888000000000 kind 0 offset 0"},
      {"dt(2000, 1, 1, 2, 0, tzinfo=plus2)", read_datetime, "2 ticks 630822888000000000 kind 0 offset 72000000000"},
      {"dt(2000, 1, 1, tzinfo=timezone.utc)", read_datetime, "2 ticks 630822816000000000 kind 0 offset 0"},
      {"time(1, 0, tzinfo=minus2)", read_time, "2 ticks 36000000000 kind 0 offset -72000000000"},
      {"time(1, 0)", read_time, "1 ticks 36000000000 kind 0 offset 0"},
      {"BadOffset(2000, 1, 1, tzinfo=timezone.utc)", read_datetime,
       "TypeError: instance utcoffset() return wrong value"},
      {"date(2000, 1, 1)", read_datetime, "TypeError: can't build DateTime from 'datetime.date'"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    DateTimeRecord record{0, 0};
    const int32_t status = c.reader(value, &record);
    const std::string result = status ? std::to_string(status) + " " + word_text(record.value) + " offset " +
                                            std::to_string(record.offset)
                                      : take_error();
    EXPECT_EQ(result, c.expected) << c.value;
  }
  // read_date stands outside the table because it writes a bare word instead of a record: a date
  // has no offset to return.
  Ref day(eval("date(2024, 2, 29)"));
  uint64_t word = 0;
  EXPECT_EQ(read_date(day, &word), 1);
  EXPECT_EQ(word_text(word), "ticks 638447616000000000 kind 0");
}

TEST_F(DateDecimalGuid, TimeSpans) {
  // One microsecond is 10 ticks. A million days is 864000000000000000 ticks and still fits a
  // signed 64-bit count, while timedelta.max, with 999999999 days, is about a hundred times too
  // large.
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"timedelta(microseconds=-1)", "-10"},
      {"timedelta(seconds=1)", "10000000"},
      {"timedelta(days=1000000)", "864000000000000000"},
      {"timedelta(days=-1000000)", "-864000000000000000"},
      {"timedelta.max", "OverflowError: value too large or too small for .Net TimeSpan"},
      {"timedelta.min", "OverflowError: value too large or too small for .Net TimeSpan"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    int64_t ticks = 0;
    // The reader and the converter must agree on each row, on the message as well as on the
    // number. Taking the first error as text also clears the way for the second call.
    EXPECT_EQ(read_timespan(value, &ticks) ? std::to_string(ticks) : take_error(), c.expected) << c.value;
    int64_t converted = 0;
    EXPECT_EQ(convert_timespan_arg(value, &converted) ? std::to_string(converted) : take_error(), c.expected);
  }
  Ref number(eval("5"));
  int64_t ticks = 0;
  EXPECT_EQ(convert_timespan_arg(number, &ticks), 0);
  EXPECT_EQ(take_error(), "TypeError: can't build TimeSpan from 'int'");

  // Ticks below a microsecond are cut toward zero, not rounded down: -15 gives -1 microsecond, not
  // -2, and one tick beyond a negative day still gives exactly -1 day. INT64_MIN is included
  // because its sign cannot be flipped within 64 bits.
  struct Built {
    int64_t ticks;
    const char* expected;  // a Python expression the result must equal
  } built[] = {
      {-15, "timedelta(microseconds=-1)"},
      {-864000000001, "timedelta(days=-1)"},
      {15, "timedelta(microseconds=1)"},
      {864000000000LL * 3 + 10000000 * 7 + 20, "timedelta(days=3, seconds=7, microseconds=2)"},
      {INT64_MIN, "timedelta(microseconds=-922337203685477580)"},
  };
  for (const Built& b : built) {
    Ref delta(build_py_timedelta(b.ticks));
    Ref expected(eval(b.expected));
    ASSERT_TRUE(delta.get()) << take_error();
    // The comparison returns -1 on an error, so the result is checked against 1 and not just for
    // being nonzero.
    EXPECT_EQ(PyObject_RichCompareBool(delta, expected, Py_EQ), 1) << b.ticks << " gave " << text_of(delta);
  }
}

TEST_F(DateDecimalGuid, DateTimeBuilders) {
  // The repr of a zone's offset: keywords from 3.7 on, (days, seconds) before.
#if PY_VERSION_HEX >= 0x03070000
  const std::string plus2 = "datetime.timedelta(seconds=7200)";
  // Despite the name this is half an hour: the record below holds -18000000000 ticks, which is
  // -1800 seconds. Python stores a negative timedelta as whole negative days plus positive
  // seconds, here -1 day and 86400 - 1800 = 84600 seconds.
  const std::string minus5 = "datetime.timedelta(days=-1, seconds=84600)";
#else
  const std::string plus2 = "datetime.timedelta(0, 7200)";
  const std::string minus5 = "datetime.timedelta(-1, 84600)";
#endif
  // Kind 0 builds a naive value, kind 1 a UTC one, and kinds 2 and 3 both take the zone from the
  // record's offset. The results are compared by repr, because equal instants in different zones
  // compare equal in Python and a wrong zone would go unnoticed.
  struct Case {
    DateTimeRecord record;
    PyObject* (*builder)(const DateTimeRecord*);
    std::string expected;  // repr of the result
  } cases[] = {
      {{630822816000000000, 0}, build_py_datetime, "datetime.datetime(2000, 1, 1, 0, 0)"},
      {{630822816000000000 | (uint64_t{1} << 62), 0}, build_py_datetime,
       "datetime.datetime(2000, 1, 1, 0, 0, tzinfo=datetime.timezone.utc)"},
      {{630822816000000000 | (uint64_t{2} << 62), 72000000000}, build_py_datetime,
       "datetime.datetime(2000, 1, 1, 0, 0, tzinfo=datetime.timezone(" + plus2 + "))"},
      {{630822816000000000 | (uint64_t{3} << 62), -18000000000}, build_py_datetime,
       "datetime.datetime(2000, 1, 1, 0, 0, tzinfo=datetime.timezone(" + minus5 + "))"},
      // the last tick digit is dropped
      {{3155378975999999999, 0}, build_py_datetime, "datetime.datetime(9999, 12, 31, 23, 59, 59, 999999)"},
      // the kind bits of a DateTimeOffset are ignored
      {{630822816000000000 | (uint64_t{1} << 62), 72000000000}, build_py_datetime_offset,
       "datetime.datetime(2000, 1, 1, 0, 0, tzinfo=datetime.timezone(" + plus2 + "))"},
  };
  for (const Case& c : cases) {
    Ref built(c.builder(&c.record));
    ASSERT_TRUE(built.get()) << take_error();
    Ref repr(PyObject_Repr(built));
    EXPECT_EQ(text_of(repr), c.expected);
  }
  // A zone offset outside a day is refused by the interpreter.
  const DateTimeRecord far{630822816000000000 | (uint64_t{2} << 62), 25 * kTicksPerHour};
  // Python's timezone accepts only offsets of less than 24 hours either way. The builder must pass
  // on that ValueError and return null for the 25 hours given here.
  EXPECT_EQ(build_py_datetime(&far), nullptr);
  EXPECT_EQ(test_support::take_error_type(), "ValueError");
}

TEST_F(DateDecimalGuid, TimeZoneBuilder) {
  const char16_t name[] = u"CET";
  // The length is given in char16_t units without the terminator, 3 for "CET".
  Ref named(build_py_timezone(name, 3, kTicksPerHour));
  Ref expected(eval("timezone(timedelta(hours=1), 'CET')"));
  ASSERT_TRUE(named.get()) << take_error();
  // Python compares timezones by offset alone, so equality says nothing about the name. The next
  // check covers that.
  EXPECT_EQ(PyObject_RichCompareBool(named, expected, Py_EQ), 1);
  EXPECT_EQ(text_of(named), "CET");
  // A null name builds a zone without one, and Python then makes up the text from the offset.
  Ref unnamed(build_py_timezone(nullptr, -1, -kTicksPerHour));
  EXPECT_EQ(text_of(unnamed), "UTC-01:00");
  // A name holding an unpaired surrogate keeps it as a character.
  const char16_t lone[] = {u'x', 0xD800};
  Ref odd(build_py_timezone(lone, 2, 0));
  ASSERT_TRUE(odd.get()) << take_error();
  // The name is inspected character by character, since an unpaired surrogate has no valid UTF-8
  // form to compare as text.
  Ref odd_name(PyObject_CallMethod(odd, "tzname", "O", Py_None));
  ASSERT_TRUE(odd_name.get() && PyUnicode_Check(odd_name.get())) << take_error();
  EXPECT_EQ(PyUnicode_GetLength(odd_name), 2);
  EXPECT_EQ(PyUnicode_ReadChar(odd_name, 1), 0xD800u);
}

TEST(Calendar, TicksAndPartsAgreeOnEveryDayOfTheEdgeYears) {
  // The years cover the leap rules: 4 and 2024 are ordinary leap years, 100 and 1900 are not leap
  // although divisible by 4, and 400, 1600 and 2000 are leap again. Years 1 and 9999 are the ends
  // of the range.
  const int32_t years[] = {1, 4, 99, 100, 400, 1600, 1900, 2000, 2023, 2024, 9999};
  for (int32_t year : years) {
    Ref first(eval(("date(" + std::to_string(year) + ", 1, 1).toordinal()").c_str()));
    // Python numbers 0001-01-01 as day 1, while ticks count from 0 on that day. Taking the start
    // from Python gives an expected value that does not depend on the arithmetic under test.
    const int64_t first_day = PyLong_AsLongLong(first) - 1;
    int64_t day_index = first_day;
    for (int32_t month = 1; month <= 12; ++month) {
      for (int32_t day = 1; day <= 31; ++day, ++day_index) {
        DateTimeParts parts{1, year, month, day, 23, 59, 58, 123456};
        uint64_t word = 0;
        if (!datetime_parts_to_ticks(parts, &word)) {
          // The loop header advances the index even for a refused day, so it is taken back here.
          // After 30 April at index n, 31 April is refused at n + 1, the index drops to n, and 1
          // May gets n + 1. A real day refused by mistake would shift the index and fail the
          // comparison at the next accepted day.
          --day_index;  // not a day of this month
          continue;
        }
        ASSERT_EQ(static_cast<int64_t>(word & kDateTimeTicksMask),
                  day_index * kTicksPerDay + (((23 * 60 + 59) * 60 + 58) * 1000000LL + 123456) * 10)
            << year << "-" << month << "-" << day;
        // The ticks of whole microseconds end in 0, so adding 9 stays within the same microsecond
        // and must not change any part.
        const DateTimeParts back = datetime_parts_from_ticks(word + 9);  // a sub-microsecond digit
        // Comparing the bytes covers the whole structure, including the leading 1 that the mask
        // removed from the tick comparison.
        ASSERT_EQ(std::memcmp(&back, &parts, sizeof parts), 0) << year << "-" << month << "-" << day;
      }
    }
  }
  // 2023 is not a leap year, so 29 February must be refused; the second case is one year past the
  // range.
  DateTimeParts invalid{0, 2023, 2, 29, 0, 0, 0, 0};
  uint64_t word = 0;
  EXPECT_FALSE(datetime_parts_to_ticks(invalid, &word));
  invalid = DateTimeParts{0, 10000, 1, 1, 0, 0, 0, 0};
  EXPECT_FALSE(datetime_parts_to_ticks(invalid, &word));
}

TEST_F(DateDecimalGuid, DecimalReader) {
  // The largest mantissa is 2**96 - 1, and a positive exponent is multiplied out because the scale
  // cannot be negative. In places(27, '25') the kept digit 2 is even, so the dropped 5 leaves it;
  // in places(27, '15') the odd 1 goes up to 2. Twenty-nine nines exceed the mantissa, so one
  // digit is dropped and the other 28 round up to 1 followed by 28 zeros, with the scale one
  // lower. Any zero result loses its sign and scale.
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"Decimal('1.50')", "150 scale 2 sign 0"},
      {"Decimal('-1.50')", "150 scale 2 sign 1"},
      {"Decimal('-0')", "0 scale 0 sign 0"},
      {"Decimal('0E-50')", "0 scale 0 sign 0"},
      {"Decimal('-0.000')", "0 scale 0 sign 0"},
      {"Decimal('1E-40')", "0 scale 0 sign 0"},
      {"Decimal(2**96 - 1)", "79228162514264337593543950335 scale 0 sign 0"},
      {"Decimal(-(2**96 - 1))", "79228162514264337593543950335 scale 0 sign 1"},
      {"Decimal(2**96)", "OverflowError: value too large for .Net decimal"},
      {"Decimal('1' * 30)", "OverflowError: value too large for .Net decimal"},
      {"Decimal('1E+28')", "10000000000000000000000000000 scale 0 sign 0"},
      {"Decimal('8E+28')", "OverflowError: value too large for .Net decimal"},
      // rounding to 28 places, half to even on the first dropped digit alone
      {"places(27, '15')", "2 scale 28 sign 0"},
      {"places(27, '25')", "2 scale 28 sign 0"},
      {"places(27, '251')", "2 scale 28 sign 0"},
      {"places(27, '26')", "3 scale 28 sign 0"},
      {"places(27, '14')", "1 scale 28 sign 0"},
      {"places(26, '995')", "100 scale 28 sign 0"},
      {"Decimal('1.' + '1' * 30)", "11111111111111111111111111111 scale 28 sign 0"},
      // a 29th digit that does not fit gives up one more place
      {"Decimal('9.' + '9' * 28)", "10000000000000000000000000000 scale 27 sign 0"},
      {"Decimal('9' * 29 + 'E-1')", "10000000000000000000000000000 scale 0 sign 0"},
      {"Decimal('12345678901234567890123456789E-1')", "12345678901234567890123456789 scale 1 sign 0"},
      {"Decimal('Infinity')", "OverflowError: value too large for .Net 'Decimal'"},
      {"Decimal('-Infinity')", "OverflowError: value too large for .Net 'Decimal'"},
      {"Decimal('NaN')", "OverflowError: value is not a number"},
      {"Decimal('sNaN')", "OverflowError: value is not a number"},
      {"decimal.DecimalTuple(0, (1, 2), -1)", "12 scale 1 sign 0"},
      {"decimal.DecimalTuple(1, (5,), 2)", "500 scale 0 sign 1"},
      {"decimal.DecimalTuple(0, (1,), 'x')", "TypeError: can't build 'Decimal' from exponent value 'x'"},
      {"decimal.DecimalTuple(0, (1,), 1.5)", "TypeError: unknown exponent type 'float'"},
      {"decimal.DecimalTuple(0, (12,), 0)", "ValueError: coefficient must be a tuple of digits"},
      {"1.5", "TypeError: can't build Decimal from 'float'"},
      {"1", "TypeError: can't build Decimal from 'int'"},
  };
  for (const Case& c : cases) {
    Ref value(eval(c.value));
    ASSERT_TRUE(value.get()) << c.value << ": " << take_error();
    // The words start as 7, so one of lo, mid or hi that the reader failed to write would show up
    // in the printed mantissa.
    NetDecimal d{7, 7, 7, 7};
    EXPECT_EQ(read_decimal(value, &d) ? decimal_text(d) : take_error(), c.expected) << c.value;
  }
}

TEST_F(DateDecimalGuid, DecimalBuilderAndRoundTrip) {
  // The builder keeps the scale as written: 150 with scale 2 is "1.50", not "1.5", and a zero with
  // scale 5 keeps its five places.
  struct Case {
    NetDecimal value;
    const char* expected;  // str() of the Decimal
  } cases[] = {
      {{0, 0, 0, 5u << 16}, "0.00000"},
      {{150, 0, 0, 2u << 16}, "1.50"},
      {{150, 0, 0, (2u << 16) | 0x80000000u}, "-1.50"},
      {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}, "79228162514264337593543950335"},
      {{1, 0, 0, 28u << 16}, "1E-28"},
  };
  for (const Case& c : cases) {
    Ref built(build_py_decimal(&c.value));
    ASSERT_TRUE(built.get()) << take_error();
    EXPECT_EQ(text_of(built), c.expected);
    // Read back, the same record; zero always comes back with scale 0.
    NetDecimal back{};
    ASSERT_EQ(read_decimal(built, &back), 1) << take_error();
    const bool zero = c.value.lo == 0 && c.value.mid == 0 && c.value.hi == 0;
    // The reader reduces a zero to scale 0, so the first row cannot come back as it went in; the
    // other rows must match in all four words.
    const NetDecimal expected = zero ? NetDecimal{0, 0, 0, 0} : c.value;
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << c.expected;
  }
  // The text alone does not show how the zero is stored. The tuple confirms a single digit 0 with
  // exponent -5.
  Ref zero(build_py_decimal(&cases[0].value));
  Ref parts(PyObject_CallMethod(zero, "as_tuple", nullptr));
  EXPECT_EQ(text_of(parts), "DecimalTuple(sign=0, digits=(0,), exponent=-5)");
}

TEST_F(DateDecimalGuid, Guids) {
  Ref value(eval("uuid.UUID('00112233-4455-6677-8899-aabbccddeeff')"));
  // Python's bytes_le is the expected layout: the first three fields have their bytes reversed and
  // the rest keep their order. Here it starts 33 22 11 00, 55 44, 77 66 and then runs on from 88.
  Ref bytes_le(PyObject_GetAttrString(value, "bytes_le"));
  uint8_t converted[16] = {};
  ASSERT_EQ(convert_guid_arg(value, converted), 1);
  EXPECT_EQ(std::memcmp(converted, PyBytes_AS_STRING(bytes_le.get()), 16), 0);
  uint8_t read[16] = {};
  read_guid(value, read);
  EXPECT_EQ(std::memcmp(read, converted, 16), 0);
  // The result of read_guid is not used above, so a failure inside it would show only as a pending
  // exception.
  EXPECT_FALSE(PyErr_Occurred());
  Ref built(build_py_guid(converted));
  EXPECT_EQ(PyObject_RichCompareBool(built, value, Py_EQ), 1);
  Ref callback_built(build_py_guid_callback(converted));
  EXPECT_EQ(PyObject_RichCompareBool(callback_built, value, Py_EQ), 1);

  // The text form of a GUID and a bytes object of exactly 16 bytes are refused as well: the
  // converter does not parse or reinterpret other types.
  struct Refusal {
    const char* value;
    const char* type_name;
  } refusals[] = {{"None", "NoneType"}, {"'00112233-4455-6677-8899-aabbccddeeff'", "str"},
                  {"b'0123456789abcdef'", "bytes"}};
  for (const Refusal& r : refusals) {
    Ref other(eval(r.value));
    EXPECT_EQ(convert_guid_arg(other, converted), 0);
    EXPECT_EQ(take_error(), std::string("TypeError: can't build Guid from '") + r.type_name + "'");
  }
  // The same value converted above, but now the import of uuid fails, so the conversion must fail
  // too. This shows that the module is looked up again on a later call. The entry is restored
  // before the message is checked, so that a mismatch does not affect other tests.
  ASSERT_TRUE(test_support::run("import sys\n_saved_uuid = sys.modules['uuid']\nsys.modules['uuid'] = None\n"));
  EXPECT_EQ(convert_guid_arg(value, converted), 0);
  const std::string error = take_error();
  ASSERT_TRUE(test_support::run("sys.modules['uuid'] = _saved_uuid\n"));
  EXPECT_EQ(error,
            "ImportError: Unable to import the specified module uuid. The module not found or errors occurred while "
            "initializing it.");
}

}  // namespace
