#include "date_decimal_guid.h"

#include <datetime.h>

#include <cstring>
#include <vector>

#include "error_bridge.h"
#include "value_callbacks.h"
#include "interned_names.h"
#include "module_version.h"

namespace {

using Mantissa = unsigned __int128;
constexpr Mantissa kMaxMantissa = (Mantissa{1} << 96) - 1;

// The datetime C API, taken afresh on every call; null with the import error.
const PyDateTime_CAPI* datetime_api() {
  return static_cast<const PyDateTime_CAPI*>(PyCapsule_Import(PyDateTime_CAPSULE_NAME, 0));
}

bool is_leap_year(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days before each month, for common and for leap years.
constexpr int32_t kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int64_t time_of_day_ticks(const DateTimeParts& parts) {
  const int64_t second = parts.second == 60 ? 59 : parts.second;
  return (((int64_t{parts.hour} * 60 + parts.minute) * 60 + second) * 1000000 + parts.microsecond) * 10;
}

uint64_t with_kind(int64_t ticks, int32_t kind) {
  return static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind & 3) << kDateTimeKindShift);
}

DateTimeParts parts_of_datetime(PyObject* value) {
  DateTimeParts parts;
  datetime_parts_init(&parts);
  parts.year = PyDateTime_GET_YEAR(value);
  parts.month = PyDateTime_GET_MONTH(value);
  parts.day = PyDateTime_GET_DAY(value);
  parts.hour = PyDateTime_DATE_GET_HOUR(value);
  parts.minute = PyDateTime_DATE_GET_MINUTE(value);
  parts.second = PyDateTime_DATE_GET_SECOND(value);
  parts.microsecond = PyDateTime_DATE_GET_MICROSECOND(value);
  return parts;
}

DateTimeParts parts_of_time(PyObject* value) {
  DateTimeParts parts;
  datetime_parts_init(&parts);
  parts.hour = PyDateTime_TIME_GET_HOUR(value);
  parts.minute = PyDateTime_TIME_GET_MINUTE(value);
  parts.second = PyDateTime_TIME_GET_SECOND(value);
  parts.microsecond = PyDateTime_TIME_GET_MICROSECOND(value);
  return parts;
}

UtcOffset read_offset_with(const PyDateTime_CAPI* api, PyObject* value) {
  UtcOffset offset{0, 0, 0};
  PyObject* tzinfo = PyObject_GetAttr(value, g_names.tzinfo);
  if (!tzinfo) {
    offset.failed = 1;
    return offset;
  }
  const bool naive = tzinfo == Py_None;
  Py_DECREF(tzinfo);
  if (naive) return offset;
  PyObject* delta = PyObject_CallMethodObjArgs(value, g_names.utcoffset, nullptr);
  if (!delta) {
    offset.failed = 1;
    return offset;
  }
  if (delta != Py_None) {
    if (PyObject_TypeCheck(delta, api->DeltaType)) {
      const TimeSpanParts parts{PyDateTime_DELTA_GET_DAYS(delta), PyDateTime_DELTA_GET_SECONDS(delta),
                                PyDateTime_DELTA_GET_MICROSECONDS(delta)};
      if (timespan_parts_to_ticks(parts, &offset.ticks)) {
        offset.present = 1;
      } else {
        PyErr_SetString(PyExc_OverflowError, "value too large or too small utc offset");
        offset.failed = 1;
      }
    } else {
      PyErr_SetString(PyExc_TypeError, "instance utcoffset() return wrong value");
      offset.failed = 1;
    }
  }
  Py_DECREF(delta);
  return offset;
}

bool date_fields_to_ticks(PyObject* date, uint64_t* out) {
  DateTimeParts parts;
  datetime_parts_init(&parts);
  parts.year = PyDateTime_GET_YEAR(date);
  parts.month = PyDateTime_GET_MONTH(date);
  parts.day = PyDateTime_GET_DAY(date);
  if (!datetime_parts_to_ticks(parts, out)) {
    PyErr_SetString(PyExc_OverflowError, "value too large or too small for .Net DateTime");
    return false;
  }
  return true;
}

bool timedelta_to_ticks_unchecked(PyObject* delta, int64_t* out) {
  const TimeSpanParts parts{PyDateTime_DELTA_GET_DAYS(delta), PyDateTime_DELTA_GET_SECONDS(delta),
                            PyDateTime_DELTA_GET_MICROSECONDS(delta)};
  if (!timespan_parts_to_ticks(parts, out)) {
    PyErr_SetString(PyExc_OverflowError, "value too large or too small for .Net TimeSpan");
    return false;
  }
  return true;
}

// The readers are only called with values .NET classified; a value of
// another type is still refused cleanly rather than misread.
bool refuse_unless(PyObject* value, PyTypeObject* type, const char* kind_name) {
  if (PyObject_TypeCheck(value, type)) return true;
  PyErr_Format(PyExc_TypeError, "can't build %s from '%s'", kind_name, Py_TYPE(value)->tp_name);
  return false;
}

PyObject* new_delta(const PyDateTime_CAPI* api, int64_t ticks) {
  const TimeSpanParts parts = timespan_parts_from_ticks(ticks);
  return api->Delta_FromDelta(parts.days, parts.seconds, parts.microseconds, 1, api->DeltaType);
}

Mantissa mantissa_of(const NetDecimal& value) {
  return (Mantissa{value.hi} << 64) | (Mantissa{value.mid} << 32) | value.lo;
}

void store_mantissa(NetDecimal* value, Mantissa mantissa) {
  value->lo = static_cast<uint32_t>(mantissa);
  value->mid = static_cast<uint32_t>(mantissa >> 32);
  value->hi = static_cast<uint32_t>(mantissa >> 64);
}

// mantissa * factor + addend, with the 96-bit overflow test.
bool mantissa_multiply_add(DecimalBuilder* builder, uint32_t factor, uint32_t addend) {
  const Mantissa result = mantissa_of(builder->out) * factor + addend;
  if (result > kMaxMantissa) {
    builder->overflow = 1;
    return false;
  }
  store_mantissa(&builder->out, result);
  return true;
}

// Drops the last digit of value, rounding half to even on that digit alone.
uint32_t round_off_digit(uint32_t value) {
  uint32_t kept = value / 10;
  const uint32_t digit = value % 10;
  if (digit > 5 || (digit == 5 && (kept & 1) != 0)) ++kept;
  return kept;
}

constexpr uint32_t kPowersOfTen[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// The digit values of a DecimalTuple's digits; false with ValueError.
bool read_digits(PyObject* digits, std::vector<uint8_t>* out) {
  PyObject* sequence = PySequence_Fast(digits, "coefficient must be a tuple of digits");
  if (!sequence) return false;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence);
  out->reserve(static_cast<size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* item = PySequence_Fast_GET_ITEM(sequence, i);
    const long digit = PyLong_Check(item) ? PyLong_AsLong(item) : -1;
    if (digit < 0 || digit > 9) {
      Py_DECREF(sequence);
      PyErr_Clear();
      PyErr_SetString(PyExc_ValueError, "coefficient must be a tuple of digits");
      return false;
    }
    out->push_back(static_cast<uint8_t>(digit));
  }
  Py_DECREF(sequence);
  return true;
}

// The exponent of a DecimalTuple as an integer; false with the error for
// infinities, NaNs and other exponents.
bool read_exponent(PyObject* tuple, int64_t* out) {
  PyObject* exponent = PyObject_GetAttr(tuple, g_names.exponent);
  if (!exponent) return false;
  bool ok = false;
  if (PyUnicode_Check(exponent)) {
    if (PyUnicode_CompareWithASCIIString(exponent, "F") == 0) {
      PyErr_Format(PyExc_OverflowError, "value too large for .Net '%s'", "Decimal");
    } else if (PyUnicode_CompareWithASCIIString(exponent, "n") == 0 ||
               PyUnicode_CompareWithASCIIString(exponent, "N") == 0) {
      PyErr_SetString(PyExc_OverflowError, "value is not a number");
    } else {
      PyErr_Format(PyExc_TypeError, "can't build '%s' from exponent value '%U'", "Decimal", exponent);
    }
  } else if (!PyLong_Check(exponent)) {
    PyErr_Format(PyExc_TypeError, "unknown exponent type '%s'", Py_TYPE(exponent)->tp_name);
  } else {
    const long long value = PyLong_AsLongLong(exponent);
    ok = !(value == -1 && PyErr_Occurred());
    *out = value;
  }
  Py_DECREF(exponent);
  return ok;
}

bool is_instance_of_imported(PyObject* value, const char* module, PyObject* class_name, int* result) {
  PyObject* cls = import_module_attr(module, class_name);
  if (!cls) return false;
  *result = PyObject_IsInstance(value, cls);
  Py_DECREF(cls);
  return *result >= 0;
}

// The first 16 bytes of value.bytes_le; false with an error pending.
bool copy_bytes_le(PyObject* value, uint8_t* out) {
  PyObject* bytes = PyObject_GetAttr(value, g_names.bytes_le);
  if (!bytes) return false;
  const bool ok = PyBytes_Check(bytes) && PyBytes_GET_SIZE(bytes) >= 16;
  if (ok) {
    std::memcpy(out, PyBytes_AS_STRING(bytes), 16);
  } else {
    PyErr_Format(PyExc_TypeError, "can't build Guid from '%s'", Py_TYPE(value)->tp_name);
  }
  Py_DECREF(bytes);
  return ok;
}

}  // namespace

// ---- calendar and tick arithmetic ----

void datetime_parts_init(DateTimeParts* parts) { *parts = DateTimeParts{0, 1, 1, 1, 0, 0, 0, 0}; }

bool datetime_parts_to_ticks(const DateTimeParts& parts, uint64_t* out) {
  if (parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12) return false;
  const int32_t* days_before = kDaysBeforeMonth[is_leap_year(parts.year) ? 1 : 0];
  if (parts.day < 1 || parts.day > days_before[parts.month] - days_before[parts.month - 1]) return false;
  const int64_t y = parts.year - 1;
  const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + days_before[parts.month - 1] + parts.day - 1;
  const int64_t ticks = days * kTicksPerDay + time_of_day_ticks(parts);
  if (ticks < 0 || ticks > kMaxDateTimeTicks) return false;
  *out = with_kind(ticks, parts.kind);
  return true;
}

DateTimeParts datetime_parts_from_ticks(uint64_t word) {
  DateTimeParts parts;
  parts.kind = static_cast<int32_t>(word >> kDateTimeKindShift);
  const int64_t t = static_cast<int64_t>(word & kDateTimeTicksMask);
  int64_t n = t / kTicksPerDay;
  const int64_t y400 = n / 146097;
  n -= 146097 * y400;
  int64_t y100 = n / 36524;
  if (y100 == 4) y100 = 3;
  n -= 36524 * y100;
  const int64_t y4 = n / 1461;
  n -= 1461 * y4;
  int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;
  n -= 365 * y1;
  parts.year = static_cast<int32_t>(400 * y400 + 100 * y100 + 4 * y4 + y1 + 1);
  const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int32_t* days_before = kDaysBeforeMonth[leap ? 1 : 0];
  int32_t month = static_cast<int32_t>(n / 32 + 1);
  while (month < 12 && n >= days_before[month]) ++month;
  parts.month = month;
  parts.day = static_cast<int32_t>(n - days_before[month - 1] + 1);
  parts.hour = static_cast<int32_t>((t / kTicksPerHour) % 24);
  parts.minute = static_cast<int32_t>((t / kTicksPerMinute) % 60);
  parts.second = static_cast<int32_t>((t / kTicksPerSecond) % 60);
  parts.microsecond = static_cast<int32_t>((t / kTicksPerMicrosecond) % 1000000);
  return parts;
}

bool datetime_parts_to_utc_ticks(DateTimeParts parts, int64_t offset, uint64_t* out) {
  parts.kind = 0;
  uint64_t local = 0;
  if (!datetime_parts_to_ticks(parts, &local)) return false;
  int64_t utc = 0;
  if (__builtin_sub_overflow(static_cast<int64_t>(local), offset, &utc)) return false;
  if (utc < 0 || utc > kMaxDateTimeTicks) return false;
  *out = with_kind(utc, 1);
  return true;
}

uint64_t time_parts_to_utc_ticks_of_day(DateTimeParts parts, int64_t offset) {
  const int64_t ticks = time_of_day_ticks(parts);
  const int64_t remainder = offset % kTicksPerDay;
  return with_kind((ticks - remainder + kTicksPerDay) % kTicksPerDay, 1);
}

void timespan_parts_clear(TimeSpanParts* parts) { *parts = TimeSpanParts{0, 0, 0}; }

TimeSpanParts timespan_parts_from_ticks(int64_t ticks) {
  TimeSpanParts parts;
  const int64_t seconds = ticks / kTicksPerSecond;
  const int64_t days = ticks / kTicksPerDay;
  parts.days = static_cast<int32_t>(days);
  parts.seconds = static_cast<int32_t>(seconds - 86400 * days);
  parts.microseconds = static_cast<int32_t>(ticks / kTicksPerMicrosecond - 1000000 * seconds);
  return parts;
}

bool timespan_parts_to_ticks(const TimeSpanParts& parts, int64_t* out) {
  const __int128 microseconds = (__int128{parts.days} * 86400 + parts.seconds) * 1000000 + parts.microseconds;
  const __int128 limit = INT64_MAX / 10;
  if (microseconds > limit || microseconds < -limit) return false;
  *out = static_cast<int64_t>(microseconds * 10);
  return true;
}

UtcOffset read_utc_offset(PyObject* value) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api) return UtcOffset{1, 0, 0};
  return read_offset_with(api, value);
}

bool date_to_ticks(PyObject* date, uint64_t* out) {
  const PyDateTime_CAPI* api = datetime_api();
  return api && refuse_unless(date, api->DateType, "DateTime") && date_fields_to_ticks(date, out);
}

bool timedelta_to_ticks(PyObject* delta, int64_t* out) {
  const PyDateTime_CAPI* api = datetime_api();
  return api && refuse_unless(delta, api->DeltaType, "TimeSpan") && timedelta_to_ticks_unchecked(delta, out);
}

// ---- argument converters ----

int convert_datetime_arg(PyObject* value, void* out) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api) return 0;
  uint64_t* word = static_cast<uint64_t*>(out);
  if (PyObject_TypeCheck(value, api->DateTimeType)) {
    const UtcOffset offset = read_offset_with(api, value);
    if (offset.failed) return 0;
    const DateTimeParts parts = parts_of_datetime(value);
    const bool ok = offset.present ? datetime_parts_to_utc_ticks(parts, offset.ticks, word)
                                   : datetime_parts_to_ticks(parts, word);
    if (!ok) {
      PyErr_SetString(PyExc_OverflowError, "value too large or too small for .Net DateTime");
      return 0;
    }
    return 1;
  }
  if (PyObject_TypeCheck(value, api->DateType)) return date_fields_to_ticks(value, word) ? 1 : 0;
  if (PyObject_TypeCheck(value, api->TimeType)) {
    const UtcOffset offset = read_offset_with(api, value);
    if (offset.failed) return 0;
    const DateTimeParts parts = parts_of_time(value);
    *word = offset.present ? time_parts_to_utc_ticks_of_day(parts, offset.ticks) : with_kind(time_of_day_ticks(parts), 0);
    return 1;
  }
  PyErr_Format(PyExc_TypeError, "can't build DateTime from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

int convert_timespan_arg(PyObject* value, void* out) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api) return 0;
  if (!PyObject_TypeCheck(value, api->DeltaType)) {
    PyErr_Format(PyExc_TypeError, "can't build TimeSpan from '%s'", Py_TYPE(value)->tp_name);
    return 0;
  }
  return timedelta_to_ticks_unchecked(value, static_cast<int64_t*>(out)) ? 1 : 0;
}

int convert_decimal_arg(PyObject* value, void* out) { return read_decimal(value, static_cast<NetDecimal*>(out)); }

int convert_guid_arg(PyObject* value, void* out) {
  int is_uuid = 0;
  if (!is_instance_of_imported(value, "uuid", g_names.UUID, &is_uuid)) return 0;
  if (!is_uuid) {
    PyErr_Format(PyExc_TypeError, "can't build Guid from '%s'", Py_TYPE(value)->tp_name);
    return 0;
  }
  return copy_bytes_le(value, static_cast<uint8_t*>(out)) ? 1 : 0;
}

// ---- readers ----

int32_t read_datetime(PyObject* value, DateTimeRecord* out) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api || !refuse_unless(value, api->DateTimeType, "DateTime")) return 0;
  const UtcOffset offset = read_offset_with(api, value);
  if (offset.failed) return 0;
  uint64_t word = 0;
  const bool ok = datetime_parts_to_ticks(parts_of_datetime(value), &word);
  if (!ok) {
    PyErr_SetString(PyExc_OverflowError, offset.present ? "value too large or too small for .Net DateTimeOffSet"
                                                        : "value too large or too small for .Net DateTime");
    return 0;
  }
  out->value = word;
  out->offset = offset.present ? offset.ticks : 0;
  return offset.present ? 2 : 1;
}

int32_t read_date(PyObject* value, uint64_t* out) { return date_to_ticks(value, out) ? 1 : 0; }

int32_t read_time(PyObject* value, DateTimeRecord* out) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api || !refuse_unless(value, api->TimeType, "DateTime")) return 0;
  const UtcOffset offset = read_offset_with(api, value);
  if (offset.failed) return 0;
  out->value = with_kind(time_of_day_ticks(parts_of_time(value)), 0);
  out->offset = offset.present ? offset.ticks : 0;
  return offset.present ? 2 : 1;
}

int32_t read_timespan(PyObject* value, int64_t* out) { return timedelta_to_ticks(value, out) ? 1 : 0; }

void read_guid(PyObject* value, uint8_t* out) { copy_bytes_le(value, out); }

int32_t read_decimal(PyObject* value, NetDecimal* out) {
  int matches = 0;
  if (!is_instance_of_imported(value, "decimal", g_names.DecimalTuple, &matches)) return 0;
  if (matches) return convert_decimal_tuple(value, out);
  if (!is_instance_of_imported(value, "decimal", g_names.Decimal, &matches)) return 0;
  if (!matches) {
    PyErr_Format(PyExc_TypeError, "can't build Decimal from '%s'", Py_TYPE(value)->tp_name);
    return 0;
  }
  PyObject* tuple = PyObject_CallMethodObjArgs(value, g_names.as_tuple, nullptr);
  if (!tuple) return 0;
  const int32_t result = convert_decimal_tuple(tuple, out);
  Py_DECREF(tuple);
  return result;
}

int32_t read_decimal_tuple(PyObject* value, NetDecimal* out) { return convert_decimal_tuple(value, out); }

// ---- decimal digits ----

void decimal_builder_init(DecimalBuilder* builder) {
  *builder = DecimalBuilder{};
  builder->round_at = -1;
}

void decimal_builder_start(DecimalBuilder* builder, int32_t sign, int64_t exponent, int32_t round_at) {
  builder->sign = sign;
  builder->exponent = exponent;
  builder->round_at = round_at;
}

void decimal_builder_add_digits(DecimalBuilder* builder, uint32_t value, int32_t count) {
  uint32_t factor = kPowersOfTen[count];
  if (builder->taken + count == builder->round_at) {
    // The chunk ends with the rounding digit.
    value = round_off_digit(value);
    --count;
    factor /= 10;
  }
  builder->taken += count;
  if (builder->taken == 29 && builder->exponent < 0) {
    const Mantissa before = mantissa_of(builder->out);
    const Mantissa limit = kMaxMantissa / 100;
    if (before > limit || (before == limit && value > kMaxMantissa % 100)) {
      // A 29th digit would not fit: give up one more digit of the scale.
      ++builder->exponent;
      value = round_off_digit(value);
      if (value == 10) {
        mantissa_multiply_add(builder, 1, 1);
        value = 0;
      }
      factor = 10;
    }
  }
  if (!builder->overflow) mantissa_multiply_add(builder, factor, value);
}

bool decimal_builder_finish(DecimalBuilder* builder) {
  if (builder->overflow) return false;
  if (mantissa_of(builder->out) == 0) {
    builder->sign = 0;
    builder->exponent = 0;
  }
  while (builder->exponent > 0) {
    const int64_t step = builder->exponent >= 9 ? 9 : builder->exponent;
    if (!mantissa_multiply_add(builder, kPowersOfTen[step], 0)) return false;
    builder->exponent -= step;
  }
  builder->out.flags = (static_cast<uint32_t>(builder->sign != 0) << 31) |
                       (static_cast<uint32_t>(-builder->exponent) << 16);
  return true;
}

int32_t convert_decimal_tuple(PyObject* tuple, NetDecimal* out) {
  DecimalBuilder builder;
  decimal_builder_init(&builder);
  int64_t exponent = 0;
  if (!read_exponent(tuple, &exponent)) return 0;
  PyObject* sign_object = PyObject_GetAttr(tuple, g_names.sign);
  if (!sign_object) return 0;
  const int sign = PyObject_IsTrue(sign_object);
  Py_DECREF(sign_object);
  if (sign < 0) return 0;
  PyObject* digits_object = PyObject_GetAttr(tuple, g_names.digits);
  if (!digits_object) return 0;
  std::vector<uint8_t> digits;
  const bool read = read_digits(digits_object, &digits);
  Py_DECREF(digits_object);
  if (!read) return 0;

  const int64_t n = static_cast<int64_t>(digits.size());
  if (n > 1 && exponent > 29 - n) {
    PyErr_SetString(PyExc_OverflowError, "value too large for .Net decimal");
    return 0;
  }
  int64_t kept = n;
  int64_t round_at = -1;
  if (exponent < -28) {
    // Only 28 digits after the point: the digits beyond them are dropped,
    // the first of them deciding the rounding.
    const int64_t remaining = n + 28 + exponent;  // n - (-28 - exponent), without overflow
    if (remaining >= 0) {
      kept = remaining;
      round_at = kept + 1;
    } else {
      kept = 0;
    }
    exponent = -28;
  }
  if (kept > 29) {
    exponent += kept - 29;
    kept = 29;
    round_at = 30;
  }
  decimal_builder_start(&builder, sign, exponent, static_cast<int32_t>(round_at));
  const int64_t to_read = kept > round_at ? kept : round_at;
  for (int64_t position = 0; position < to_read;) {
    const int32_t count = static_cast<int32_t>(to_read - position >= 9 ? 9 : to_read - position);
    uint32_t chunk = 0;
    for (int32_t i = 0; i < count; ++i) chunk = chunk * 10 + digits[static_cast<size_t>(position + i)];
    decimal_builder_add_digits(&builder, chunk, count);
    position += count;
  }
  if (!decimal_builder_finish(&builder)) {
    PyErr_SetString(PyExc_OverflowError, "value too large for .Net decimal");
    return 0;
  }
  *out = builder.out;
  return 1;
}

void decimal_digits_init(DecimalDigits* digits, const NetDecimal& value) {
  Mantissa mantissa = mantissa_of(value);
  int32_t count = 0;
  do {
    digits->digits[count++] = static_cast<uint8_t>(mantissa % 10);
    mantissa /= 10;
  } while (mantissa != 0);
  for (int32_t i = 0, j = count - 1; i < j; ++i, --j) {
    const uint8_t swap = digits->digits[i];
    digits->digits[i] = digits->digits[j];
    digits->digits[j] = swap;
  }
  digits->count = count;
  digits->scale = static_cast<int32_t>((value.flags >> 16) & 0xFF);
  digits->negative = static_cast<int32_t>(value.flags >> 31);
}

// ---- builders ----

PyObject* build_py_decimal(const NetDecimal* value) {
  DecimalDigits digits;
  decimal_digits_init(&digits, *value);
  PyObject* digit_tuple = PyTuple_New(digits.count);
  if (!digit_tuple) return nullptr;
  for (int32_t i = 0; i < digits.count; ++i) {
    PyObject* digit = PyLong_FromLong(digits.digits[i]);
    if (!digit) {
      Py_DECREF(digit_tuple);
      return nullptr;
    }
    PyTuple_SET_ITEM(digit_tuple, i, digit);
  }
  PyObject* decimal_class = import_module_attr("decimal", g_names.Decimal);
  if (!decimal_class) {
    Py_DECREF(digit_tuple);
    return nullptr;
  }
  PyObject* result = PyObject_CallFunction(decimal_class, "((iNi))", digits.negative, digit_tuple, -digits.scale);
  Py_DECREF(decimal_class);
  return result;
}

PyObject* build_py_datetime_from_parts(const DateTimeParts& parts, PyObject* tz) {
  PyObject* datetime_class = import_module_attr("datetime", g_names.datetime);
  if (!datetime_class) return nullptr;
  PyObject* result = PyObject_CallFunction(datetime_class, "iiiiiiiO", parts.year, parts.month, parts.day, parts.hour,
                                           parts.minute, parts.second, parts.microsecond, tz);
  Py_DECREF(datetime_class);
  return result;
}

PyObject* build_py_datetime_with_offset(const DateTimeParts& parts, int64_t offset_ticks) {
  const PyDateTime_CAPI* api = datetime_api();
  if (!api) return nullptr;
  PyObject* delta = new_delta(api, offset_ticks);
  if (!delta) return nullptr;
  PyObject* timezone_class = import_module_attr("datetime", g_names.timezone);
  PyObject* tz = timezone_class ? PyObject_CallFunctionObjArgs(timezone_class, delta, nullptr) : nullptr;
  Py_XDECREF(timezone_class);
  Py_DECREF(delta);
  if (!tz) return nullptr;
  PyObject* result = build_py_datetime_from_parts(parts, tz);
  Py_DECREF(tz);
  return result;
}

PyObject* build_py_datetime(const DateTimeRecord* record) {
  const DateTimeParts parts = datetime_parts_from_ticks(record->value);
  if (parts.kind == 0) {
    const PyDateTime_CAPI* api = datetime_api();
    if (!api) return nullptr;
    return api->DateTime_FromDateAndTime(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second,
                                         parts.microsecond, Py_None, api->DateTimeType);
  }
  if (parts.kind == 1) {
    PyObject* timezone_class = import_module_attr("datetime", g_names.timezone);
    if (!timezone_class) return nullptr;
    PyObject* utc = PyObject_GetAttr(timezone_class, g_names.utc);
    Py_DECREF(timezone_class);
    if (!utc) return nullptr;
    PyObject* result = build_py_datetime_from_parts(parts, utc);
    Py_DECREF(utc);
    return result;
  }
  return build_py_datetime_with_offset(parts, record->offset);
}

PyObject* build_py_datetime_offset(const DateTimeRecord* record) {
  return build_py_datetime_with_offset(datetime_parts_from_ticks(record->value & kDateTimeTicksMask), record->offset);
}

PyObject* build_py_timedelta(int64_t ticks) {
  const PyDateTime_CAPI* api = datetime_api();
  return api ? new_delta(api, ticks) : nullptr;
}

PyObject* build_py_timezone(const char16_t* name, int32_t length, int64_t offset_ticks) {
  if (length < -1) {
    PyErr_Format(PyExc_ValueError, "invalid time zone name length %d", length);
    return nullptr;
  }
  PyObject* timezone_class = import_module_attr("datetime", g_names.timezone);
  if (!timezone_class) return nullptr;
  PyObject* offset = build_py_timedelta(offset_ticks);
  PyObject* zone_name = offset && length >= 0 ? build_py_str(name, length) : nullptr;
  PyObject* result = nullptr;
  if (offset && (length < 0 || zone_name)) {
    // timezone() takes no None name: without a name the zone is made from the offset alone.
    result = PyObject_CallFunctionObjArgs(timezone_class, offset, zone_name, nullptr);
  }
  Py_XDECREF(zone_name);
  Py_XDECREF(offset);
  Py_DECREF(timezone_class);
  return result;
}

PyObject* build_py_guid(const uint8_t* bytes) {
  PyObject* uuid_class = import_module_attr("uuid", g_names.UUID);
  if (!uuid_class) return nullptr;
  PyObject* result = nullptr;
  PyObject* args = PyTuple_New(0);
  PyObject* bytes_le = args ? PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), 16) : nullptr;
  PyObject* kwargs = bytes_le ? Py_BuildValue("{sN}", "bytes_le", bytes_le) : nullptr;
  if (kwargs) result = PyObject_Call(uuid_class, args, kwargs);
  Py_XDECREF(kwargs);
  Py_XDECREF(args);
  Py_DECREF(uuid_class);
  return result;
}

PyObject* build_py_guid_callback(const uint8_t* bytes) { return build_py_guid(bytes); }
