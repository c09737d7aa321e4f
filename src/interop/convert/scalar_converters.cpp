#include "scalar_converters.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "init_errors.h"
#include "interned_names.h"

namespace {

// The enumeration metaclass under the name the running interpreter gives it
// (EnumType from 3.11 on, EnumMeta before); a new reference, or null with the
// chained ImportError of a failed type import.
PyObject* import_enum_metaclass() {
  PyObject* module = PyImport_ImportModule("enum");
  if (!module) {
    raise_import_error(
        "Unable to import the specified module %s. The module not found or errors occurred while initializing it.",
        "enum");
    return nullptr;
  }
  PyObject* metaclass = PyObject_GetAttr(module, g_names.EnumType);
  if (!metaclass && PyErr_ExceptionMatches(PyExc_AttributeError)) {
    PyErr_Clear();
    metaclass = PyObject_GetAttrString(module, "EnumMeta");
  }
  Py_DECREF(module);
  if (!metaclass) {
    raise_import_error(
        "Unable to import the specified type %U from the module %s. The type not found or errors occurred while "
        "initializing it.",
        g_names.EnumType, "enum");
  }
  return metaclass;
}

// The value as a 32-bit signed integer. The interpreter's long is 64 bits
// here, so the 32-bit range is checked explicitly, with the interpreter's
// message for a long that does not fit.
bool read_int32(PyObject* value, int32_t* out) {
  int overflow = 0;
  const long long wide = PyLong_AsLongLongAndOverflow(value, &overflow);
  if (wide == -1 && PyErr_Occurred()) return false;
  if (overflow != 0 || wide < INT32_MIN || wide > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
    return false;
  }
  *out = static_cast<int32_t>(wide);
  return true;
}

// The value as a 32-bit unsigned integer; negative values keep the
// interpreter's own error.
bool read_uint32(PyObject* value, uint32_t* out) {
  int overflow = 0;
  const long long wide = PyLong_AsLongLongAndOverflow(value, &overflow);
  if (wide == -1 && PyErr_Occurred()) return false;
  if (overflow < 0 || (overflow == 0 && wide < 0)) {
    PyLong_AsUnsignedLong(value);  // raises the interpreter's error for a negative value
    return false;
  }
  if (overflow > 0 || wide > UINT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C unsigned long");
    return false;
  }
  *out = static_cast<uint32_t>(wide);
  return true;
}

// True when the value may be read as an integer; otherwise false with the
// refusal, or the integer test's own error, pending.
bool check_integer(PyObject* value) {
  const int is_integer = is_integer_value(value);
  if (is_integer == 0) {
    PyErr_Format(PyExc_TypeError, "integer argument expected, got '%s'", Py_TYPE(value)->tp_name);
  }
  return is_integer == 1;
}

bool check_float(PyObject* value, double* out) {
  if (!PyFloat_Check(value)) {
    PyErr_Format(PyExc_TypeError, "numeric argument expected, got '%s'", Py_TYPE(value)->tp_name);
    return false;
  }
  const double number = PyFloat_AsDouble(value);
  if (number == -1.0 && PyErr_Occurred()) return false;
  *out = number;
  return true;
}

// Round to nearest as the hardware does, without relying on an out-of-range
// conversion: magnitudes from the midpoint between FLT_MAX and 2^128 on become
// infinities, those below it round to FLT_MAX.
float narrow_to_float(double number) {
  if (!std::isfinite(number) || std::fabs(number) <= static_cast<double>(FLT_MAX)) {
    return static_cast<float>(number);
  }
  const double midpoint = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  const float magnitude = std::fabs(number) >= midpoint ? HUGE_VALF : FLT_MAX;
  return std::signbit(number) ? -magnitude : magnitude;
}

// The str of a Char-kind value as UTF-16 after its 2-byte byte-order mark: a
// new bytes object, or null with TypeError "can't build Char from '%s'" for a
// value that is no str, or with the error of the encoding step.
PyObject* encode_char_source(PyObject* value) {
  if (!PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "can't build Char from '%s'", Py_TYPE(value)->tp_name);
    return nullptr;
  }
  if (!make_unicode_ready(value)) return nullptr;
  PyObject* encoded = encode_utf16_with_bom(value);
  if (encoded && !PyBytes_Check(encoded)) {
    PyErr_Format(PyExc_TypeError, "converted string must be bytes-like object, not '%s'", Py_TYPE(encoded)->tp_name);
    Py_CLEAR(encoded);
  }
  return encoded;
}

}  // namespace

int is_integer_value(PyObject* value) {
  if (PyLong_CheckExact(value)) return 1;
  if (!PyLong_Check(value) || PyBool_Check(value)) return 0;
  // A proper subclass of int: the members of enumeration classes stand for
  // enumeration values, not integers; every other subclass is an integer.
  PyObject* metaclass = import_enum_metaclass();
  if (!metaclass) return -1;
  const int is_enumeration = PyObject_IsInstance(reinterpret_cast<PyObject*>(Py_TYPE(value)), metaclass);
  Py_DECREF(metaclass);
  if (is_enumeration < 0) return -1;
  return is_enumeration ? 0 : 1;
}

int refuse_bool_arg(PyObject* value) {
  PyErr_Format(PyExc_TypeError, "can't build bool from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

int convert_int16_arg(PyObject* value, void* out) {
  int32_t wide = 0;
  if (!check_integer(value) || !read_int32(value, &wide)) return 0;
  if (wide < INT16_MIN || wide > INT16_MAX) {
    PyErr_Format(PyExc_OverflowError, "value '%li' is out of the INT16 range", static_cast<long>(wide));
    return 0;
  }
  *static_cast<int16_t*>(out) = static_cast<int16_t>(wide);
  return 1;
}

int convert_int32_arg_general(PyObject* value, void* out) {
  int32_t number = 0;
  if (!check_integer(value) || !read_int32(value, &number)) return 0;
  *static_cast<int32_t*>(out) = number;
  return 1;
}

int convert_int64_arg(PyObject* value, void* out) {
  if (!check_integer(value)) return 0;
  const long long number = PyLong_AsLongLong(value);
  if (number == -1 && PyErr_Occurred()) return 0;
  *static_cast<int64_t*>(out) = number;
  return 1;
}

int convert_uint8_arg(PyObject* value, void* out) {
  uint32_t wide = 0;
  if (!check_integer(value) || !read_uint32(value, &wide)) return 0;
  if (wide > UINT8_MAX) {
    PyErr_Format(PyExc_OverflowError, "value '%lu' is out of the UINT8 range", static_cast<unsigned long>(wide));
    return 0;
  }
  *static_cast<uint8_t*>(out) = static_cast<uint8_t>(wide);
  return 1;
}

int convert_double_arg_general(PyObject* value, void* out) {
  double number = 0;
  if (!check_float(value, &number)) return 0;
  *static_cast<double*>(out) = number;
  return 1;
}

int convert_float_arg(PyObject* value, void* out) {
  double number = 0;
  if (!check_float(value, &number)) return 0;
  *static_cast<float*>(out) = narrow_to_float(number);
  return 1;
}

int convert_char_arg(PyObject* value, void* out) {
  PyObject* encoded = encode_char_source(value);
  if (!encoded) return 0;
  const bool one_unit = PyBytes_GET_SIZE(encoded) == 4;
  if (one_unit) std::memcpy(out, PyBytes_AS_STRING(encoded) + 2, sizeof(char16_t));
  Py_DECREF(encoded);
  if (!one_unit) {
    PyErr_SetString(PyExc_TypeError, "string must contain one UTF-16 code unit");
    return 0;
  }
  return 1;
}

int refuse_string_arg(PyObject* value) {
  PyErr_Format(PyExc_TypeError, "can't build String from '%s'", Py_TYPE(value)->tp_name);
  return 0;
}

bool check_arg_count(Py_ssize_t given, const char* name, Py_ssize_t min, Py_ssize_t max) {
  if (min <= given && given <= max) return false;
  const char* bound_word = min == max ? "exactly" : given < min ? "at least" : "at most";
  const Py_ssize_t bound = given < min ? min : max;
  PyErr_Format(PyExc_TypeError, "%.150s%s takes %s %d argument%s (%zd given)", name ? name : "function",
               name ? "()" : "", bound_word, static_cast<int>(bound), bound == 1 ? "" : "s", given);
  return true;
}

bool convert_index_arg(PyObject* value, Py_ssize_t* index) {
  if (!PyIndex_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument should be integer or None, not '%.200s'", Py_TYPE(value)->tp_name);
    return false;
  }
  const Py_ssize_t number = PyNumber_AsSsize_t(value, PyExc_OverflowError);
  if (number == -1 && PyErr_Occurred()) return false;
  *index = number;
  return true;
}

bool parse_optional_index_arg(PyObject* args, Py_ssize_t* index) {
  if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) == 0) {
    PyErr_BadInternalCall();
    return false;
  }
  PyObject* item = PyTuple_GET_ITEM(args, 0);
  if (item == Py_None) return true;
  return convert_index_arg(item, index);
}

int32_t unicode_to_utf16_buffer(PyObject* value, PyObject** owner, int32_t* count, const char16_t** units) {
  PyObject* encoded = encode_char_source(value);
  if (!encoded) return 0;
  const Py_ssize_t unit_count = (PyBytes_GET_SIZE(encoded) - 2) / 2;
  if (unit_count > INT32_MAX) {
    // The count crosses as 32 bits; a longer text cannot be handed over.
    PyErr_Format(PyExc_OverflowError, "string of %zd UTF-16 code units is too long for a .Net string", unit_count);
    Py_DECREF(encoded);
    return 0;
  }
  *owner = encoded;
  *count = static_cast<int32_t>(unit_count);
  *units = reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(encoded) + 2);
  return 1;
}

#if VARNOX_PY_OWN_SLICE_UNPACK
int slice_index_arg(PyObject* value, Py_ssize_t* out) {
  if (value == Py_None) return 1;
  if (!PyIndex_Check(value)) {
    PyErr_SetString(PyExc_TypeError, "slice indices must be integers or None or have an __index__ method");
    return 0;
  }
  const Py_ssize_t number = PyNumber_AsSsize_t(value, nullptr);  // clamps instead of raising
  if (number == -1 && PyErr_Occurred()) return 0;
  *out = number;
  return 1;
}

int slice_unpack(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step) {
  PySliceObject* s = reinterpret_cast<PySliceObject*>(slice);
  if (s->step == Py_None) {
    *step = 1;
  } else {
    if (!slice_index_arg(s->step, step)) return -1;
    if (*step == 0) {
      PyErr_SetString(PyExc_ValueError, "slice step cannot be zero");
      return -1;
    }
    // Keeps -step representable.
    if (*step < -PY_SSIZE_T_MAX) *step = -PY_SSIZE_T_MAX;
  }
  if (s->start == Py_None) {
    *start = *step < 0 ? PY_SSIZE_T_MAX : 0;
  } else if (!slice_index_arg(s->start, start)) {
    return -1;
  }
  if (s->stop == Py_None) {
    *stop = *step < 0 ? PY_SSIZE_T_MIN : PY_SSIZE_T_MAX;
  } else if (!slice_index_arg(s->stop, stop)) {
    return -1;
  }
  return 0;
}

Py_ssize_t slice_adjust_indices(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t step) {
  auto clamp = [&](Py_ssize_t* bound) {
    if (*bound < 0) {
      *bound += length;
      if (*bound < 0) *bound = step < 0 ? -1 : 0;
    } else if (*bound >= length) {
      *bound = step < 0 ? length - 1 : length;
    }
  };
  clamp(start);
  clamp(stop);
  if (step < 0) {
    return *stop < *start ? (*start - *stop - 1) / (-step) + 1 : 0;
  }
  return *start < *stop ? (*stop - *start - 1) / step + 1 : 0;
}
#endif
