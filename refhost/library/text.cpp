#include "text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "py_callbacks.h"

namespace refhost::lib {

std::u16string view_units(const StringView* view) {
  std::u16string out;
  if (!view || view->length <= 0 || !view->data) return out;
  int32_t n = view->length;
  switch (view->width) {
    case 1: {
      auto* p = static_cast<const uint8_t*>(view->data);
      for (int32_t i = 0; i < n; ++i) out.push_back(static_cast<char16_t>(p[i]));
      break;
    }
    case 2: {
      auto* p = static_cast<const char16_t*>(view->data);
      out.assign(p, p + n);
      break;
    }
    default: {
      auto* p = static_cast<const uint32_t*>(view->data);
      for (int32_t i = 0; i < n; ++i) {
        uint32_t c = p[i];
        if (c >= 0x10000) {
          c -= 0x10000;
          out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
          out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
          out.push_back(static_cast<char16_t>(c));
        }
      }
      break;
    }
  }
  return out;
}

std::string utf8_of(const std::u16string& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(units[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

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
