// .NET DateTime, DateTimeOffset, TimeSpan, decimal and Guid values in their
// binary forms, and the conversions between them and the datetime, decimal
// and uuid objects of Python. The datetime types come from the datetime
// C-API capsule and the other classes from their modules, looked up afresh on
// every call: nothing is cached.
#pragma once

#include <Python.h>

#include <cstdint>

// One tick is 100 ns.
constexpr int64_t kTicksPerMicrosecond = 10;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 600000000;
constexpr int64_t kTicksPerHour = 36000000000;
constexpr int64_t kTicksPerDay = 864000000000;
// 9999-12-31 23:59:59.9999999
constexpr int64_t kMaxDateTimeTicks = 3155378975999999999;

// A DateTime word: ticks since 0001-01-01 in bits 0..61, the kind (0
// unspecified, 1 UTC, 2 and 3 local) in bits 62 and 63.
constexpr uint64_t kDateTimeTicksMask = (uint64_t{1} << 62) - 1;
constexpr int kDateTimeKindShift = 62;

// A DateTime (value) with its offset from UTC in ticks (kinds 2 and 3), or a
// DateTimeOffset: the clock time in value (kind bits ignored) and its offset.
struct DateTimeRecord {
  uint64_t value;
  int64_t offset;
};

// (-1)^sign * mantissa * 10^-scale; flags: scale 0..28 in bits 16..23, sign in bit 31.
struct NetDecimal {
  uint32_t lo;
  uint32_t mid;
  uint32_t hi;
  uint32_t flags;
};

struct DateTimeParts {
  int32_t kind, year, month, day, hour, minute, second, microsecond;
};

// As datetime.timedelta holds them.
struct TimeSpanParts {
  int32_t days, seconds, microseconds;
};

struct UtcOffset {
  uint8_t failed;   // an exception is pending
  uint8_t present;
  int64_t ticks;
};

struct DecimalDigits {
  uint8_t digits[32];  // most significant first
  int32_t count;
  int32_t scale;
  int32_t negative;
};

struct DecimalBuilder {
  NetDecimal out;
  uint8_t overflow;
  int32_t round_at;  // the digit count after which the rounding digit comes; -1: none
  int64_t exponent;  // power of ten still to apply
  int32_t sign;
  int32_t taken;     // digits already in the mantissa
};

// "O&" converters. Targets: a DateTime word (uint64_t); 16 Guid bytes;
// TimeSpan ticks (int64_t); NetDecimal.
int convert_datetime_arg(PyObject* value, void* out);
int convert_guid_arg(PyObject* value, void* out);
int convert_timespan_arg(PyObject* value, void* out);
int convert_decimal_arg(PyObject* value, void* out);

// Builders of the generated getters: new references, or null with an error.
PyObject* build_py_datetime(const DateTimeRecord* record);
PyObject* build_py_guid(const uint8_t* bytes);

// Readers and builders that .NET calls through the static callbacks.
extern "C" {
int32_t read_decimal(PyObject* value, NetDecimal* out);
int32_t read_decimal_tuple(PyObject* value, NetDecimal* out);
// 1: a DateTime in value; 2: a DateTimeOffset (clock time and offset); 0: error.
int32_t read_datetime(PyObject* value, DateTimeRecord* out);
int32_t read_date(PyObject* value, uint64_t* out);
int32_t read_time(PyObject* value, DateTimeRecord* out);
int32_t read_timespan(PyObject* value, int64_t* out);
// Copies bytes_le; a failure leaves the error pending for .NET's check.
void read_guid(PyObject* value, uint8_t* out);

PyObject* build_py_decimal(const NetDecimal* value);
PyObject* build_py_datetime_offset(const DateTimeRecord* record);
PyObject* build_py_timedelta(int64_t ticks);
// The name is `length` UTF-16 code units, or none for -1.
PyObject* build_py_timezone(const char16_t* name, int32_t length, int64_t offset_ticks);
PyObject* build_py_guid_callback(const uint8_t* bytes);
}

// Calendar and tick arithmetic; the *_to_* functions return false when the
// result is outside .NET's range.
void datetime_parts_init(DateTimeParts* parts);
DateTimeParts datetime_parts_from_ticks(uint64_t word);
bool datetime_parts_to_ticks(const DateTimeParts& parts, uint64_t* out);
bool datetime_parts_to_utc_ticks(DateTimeParts parts, int64_t offset, uint64_t* out);
uint64_t time_parts_to_utc_ticks_of_day(DateTimeParts parts, int64_t offset);
void timespan_parts_clear(TimeSpanParts* parts);
TimeSpanParts timespan_parts_from_ticks(int64_t ticks);
bool timespan_parts_to_ticks(const TimeSpanParts& parts, int64_t* out);

// The utcoffset() of an aware datetime or time.
UtcOffset read_utc_offset(PyObject* value);
// Midnight of a date, kind 0; false with OverflowError pending.
bool date_to_ticks(PyObject* date, uint64_t* out);
// false with OverflowError pending.
bool timedelta_to_ticks(PyObject* delta, int64_t* out);
PyObject* build_py_datetime_with_offset(const DateTimeParts& parts, int64_t offset_ticks);
PyObject* build_py_datetime_from_parts(const DateTimeParts& parts, PyObject* tz);

// A DecimalTuple-shaped object (sign, digits, exponent) into a NetDecimal: 1,
// or 0 with an error pending.
int32_t convert_decimal_tuple(PyObject* tuple, NetDecimal* out);
void decimal_builder_init(DecimalBuilder* builder);
void decimal_builder_start(DecimalBuilder* builder, int32_t sign, int64_t exponent, int32_t round_at);
void decimal_builder_add_digits(DecimalBuilder* builder, uint32_t value, int32_t count);
bool decimal_builder_finish(DecimalBuilder* builder);
void decimal_digits_init(DecimalDigits* digits, const NetDecimal& value);
