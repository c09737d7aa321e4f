#include "text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "py_callbacks.h"
#include "variant.h"

namespace refhost::lib {

std::u16string view_units(const StringView* view) {
  if (!view || view->length <= 0 || !view->data) return std::u16string();
  return view_to_utf16(*view);
}

std::string utf8_of(const std::u16string& units) { return utf16_to_text(units); }

std::string quoted(const StringView* view) {
  if (!view || view->length < 0) return "null";
  return "\"" + utf8_of(view_units(view)) + "\"";
}

std::string number_text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

std::string color_text(const uint8_t* record8) {
  uint32_t argb;
  uint16_t known, state;
  std::memcpy(&argb, record8, 4);
  std::memcpy(&known, record8 + 4, 2);
  std::memcpy(&state, record8 + 6, 2);
  if (!(state & 1)) return "Color()";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Color(0x%08" PRIx32 ")", argb);
  return buffer;
}

std::string record_text(const uint8_t* data, std::size_t size) {
  std::string out = "{";
  char buffer[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", data[i]);
    out += buffer;
  }
  return out + "}";
}

bool variant_text(const InteropArg& arg, std::string* out) {
  static const char* const kNames[] = {"None", "object", "value", "str", "bytes", "bool", "int", "float",
                                       "Decimal", "DecimalTuple", "datetime", "date", "time", "timedelta",
                                       "UUID", "list", "tuple"};
  if (arg.kind < 0 || arg.kind > 16) {
    *out = "<kind " + std::to_string(arg.kind) + ">";
    return true;
  }
  void* value = reinterpret_cast<void*>(static_cast<uintptr_t>(arg.payload));
  const py::StaticCallbacks* statics = py::static_callbacks();
  const py::ValueReaders* readers = statics ? statics->value_readers : nullptr;
  char buffer[40];
  switch (arg.kind) {
    case 0:
      *out = "None";
      return true;
    case 1:
    case 2:
      std::snprintf(buffer, sizeof buffer, "%s0x%" PRIx64, arg.kind == 2 ? "value " : "", arg.payload);
      *out = buffer;
      return true;
    case 3:
      if (readers) {
        StringView view{};
        if (!readers->read_str_view(value, &view)) return false;
        *out = quoted(&view);
        return true;
      }
      break;
    case 5:
      if (readers) {
        *out = readers->read_truth(value) ? "True" : "False";
        return true;
      }
      break;
    case 6:
      if (readers) {
        int64_t integer = 0;
        int32_t kind = readers->read_integer(value, &integer);
        if (!kind) return false;
        *out = kind == 3 ? std::to_string(static_cast<uint64_t>(integer)) : std::to_string(integer);
        return true;
      }
      break;
    case 7:
      if (readers) {
        double number = 0;
        if (!readers->read_double(value, &number)) return false;
        *out = number_text(number);
        return true;
      }
      break;
    default:
      break;
  }
  *out = std::string("<") + kNames[arg.kind] + ">";
  return true;
}

}  // namespace refhost::lib
