#include "variant.h"

#include <cstdio>
#include <cstring>

#include "refhost/utf.h"

namespace refhost {

const char* const kPythonCallbackException = "Varnox.Bindrel.Interop.PythonCallbackException";

namespace {

// Deeper object graphs (a list holding itself, for one) are refused rather
// than read until the stack runs out.
constexpr int kMaxNesting = 64;

uint32_t view_char(const StringView& view, int32_t i) {
  switch (view.width) {
    case 1:
      return static_cast<const uint8_t*>(view.data)[i];
    case 2:
      return static_cast<const uint16_t*>(view.data)[i];
    default:
      return static_cast<const uint32_t*>(view.data)[i];
  }
}

std::string view_to_utf8(const StringView& view) {
  std::string out;
  for (int32_t i = 0; i < view.length; ++i) refhost::append_code_point(&out, view_char(view, i));
  return out;
}

const py::StaticCallbacks* tables(Call& call) {
  const py::StaticCallbacks* static_table = py::static_callbacks();
  if (!static_table || !py::object_api()) {
    call.raise("System.InvalidOperationException", "The Python callback tables are not set.");
    return nullptr;
  }
  return static_table;
}

// After a callback reported failure: the pending Python error as a .NET
// exception. Always false, for `return fail(call);`.
bool fail(Call& call) {
  if (!rethrow_python_error(call)) {
    call.raise(kPythonCallbackException, "A Python callback failed without leaving an error.");
  }
  return false;
}

// After a callback whose failure only shows as a pending error.
bool check(Call& call) { return !rethrow_python_error(call); }

bool is_object_kind(int32_t kind) { return kind == 0 || (kind >= 3 && kind <= 16); }

bool decode(Call& call, const py::StaticCallbacks& t, const InteropArg& arg, Value* out, int depth);

// The items of a Python list (kind 15) or tuple (kind 16), one by one.
bool decode_items(Call& call, const py::StaticCallbacks& t, const InteropArg& arg, Value* out, int depth) {
  const bool is_list = arg.kind == 15;
  if (!t.lists || !(is_list ? static_cast<const void*>(t.list_items) : t.sequences)) {
    call.raise("System.NotSupportedException", "The Python list callbacks are not set.");
    return false;
  }
  if (depth >= kMaxNesting) {
    call.raise("System.InvalidOperationException", "The object graph nests too deeply.");
    return false;
  }
  void* sequence = reinterpret_cast<void*>(static_cast<uintptr_t>(arg.payload));
  const int32_t count = is_list ? t.lists->list_length_int32(sequence) : t.lists->sequence_length_int32(sequence);
  if (count < 0) return fail(call);
  out->kind = is_list ? ValueKind::kList : ValueKind::kTuple;
  out->items.resize(static_cast<size_t>(count));
  const PyObjApiCallbacks* objects = py::object_api();
  for (int32_t i = 0; i < count; ++i) {
    InteropArg item{0, 0};
    const int32_t status = is_list ? t.list_items->list_get_variant(sequence, i, &item)
                                   : t.sequences->sequence_get_variant(sequence, i, &item);
    if (status != 0) return fail(call);
    // Held while it is read: reading may run Python code that changes the list.
    void* item_object = reinterpret_cast<void*>(static_cast<uintptr_t>(item.payload));
    const bool holds = is_object_kind(item.kind);
    if (holds) objects->add_reference(item_object);
    const bool ok = decode(call, t, item, &out->items[static_cast<size_t>(i)], depth + 1);
    if (holds) objects->drop_reference(item_object);
    if (!ok) return false;
  }
  return true;
}

bool decode(Call& call, const py::StaticCallbacks& t, const InteropArg& arg, Value* out, int depth) {
  *out = Value{};
  void* object = reinterpret_cast<void*>(static_cast<uintptr_t>(arg.payload));
  const py::ValueReaders& read = *t.value_readers;
  switch (arg.kind) {
    case 0:
      return true;
    case 1:
    case 2: {
      ObjectPtr target = arg.kind == 1 ? call.object(arg.payload) : call.value(arg.payload);
      if (!target) return false;
      out->kind = ValueKind::kObject;
      out->object = arg.kind == 1 ? target : copy_value(*target);  // a struct is boxed as a copy
      return true;
    }
    case 3: {
      StringView view{-1, 0, nullptr};
      if (!read.read_str_view(object, &view)) return fail(call);
      out->kind = ValueKind::kString;
      out->text = view_to_utf16(view);
      return true;
    }
    case 4: {
      const int32_t size = t.buffers->record_size();
      // .NET owns the record's memory: 8-byte aligned, of the size the module asks.
      std::vector<uint64_t> storage((static_cast<size_t>(size) + 7) / 8);
      void* record = storage.data();
      t.buffers->record_init(record);
      py::ByteArrayView view{0, 0, nullptr};
      const int32_t acquired = t.buffers->acquire(object, record, &view);
      if (acquired) {
        const uint8_t* data = static_cast<const uint8_t*>(view.data);
        out->bytes.assign(data, data + view.length);
      }
      if (view.held) t.buffers->release(record);
      if (!acquired) return fail(call);
      out->kind = ValueKind::kBytes;
      return true;
    }
    case 5:
      out->boolean = read.read_truth(object) != 0;
      out->kind = ValueKind::kBool;
      return check(call);
    case 6: {
      int64_t bits = 0;
      const int32_t integer_kind = read.read_integer(object, &bits);
      if (integer_kind < 1 || integer_kind > 3) return fail(call);
      out->kind = ValueKind::kInteger;
      out->integer_kind = static_cast<IntegerKind>(integer_kind);
      out->integer = static_cast<uint64_t>(bits);
      return true;
    }
    case 7:
      if (!read.read_double(object, &out->number)) return fail(call);
      out->kind = ValueKind::kDouble;
      return true;
    case 8:
    case 9:
      if (!(arg.kind == 8 ? read.read_decimal : read.read_decimal_tuple)(object, &out->decimal)) return fail(call);
      out->kind = ValueKind::kDecimal;
      return true;
    case 10:
    case 12: {
      const int32_t status = (arg.kind == 10 ? read.read_datetime : read.read_time)(object, &out->date);
      if (status != 1 && status != 2) return fail(call);
      out->kind = status == 1 ? ValueKind::kDateTime : ValueKind::kDateTimeOffset;
      return true;
    }
    case 11:
      if (!read.read_date(object, &out->date.value)) return fail(call);
      out->kind = ValueKind::kDateTime;
      return true;
    case 13:
      if (!read.read_timespan(object, &out->ticks)) return fail(call);
      out->kind = ValueKind::kTimeSpan;
      return true;
    case 14:
      read.read_guid(object, out->guid.data());
      out->kind = ValueKind::kGuid;
      return check(call);
    case 15:
    case 16:
      return decode_items(call, t, arg, out, depth);
    default:
      call.raise("System.ArgumentException", "Unknown variant kind " + std::to_string(arg.kind) + ".");
      return false;
  }
}

void* build(Call& call, const py::StaticCallbacks& t, const Value& value, int depth);

void* build_items(Call& call, const py::StaticCallbacks& t, const Value& value, int depth) {
  if (!t.lists || !t.list_items) {
    call.raise("System.NotSupportedException", "The Python list callbacks are not set.");
    return nullptr;
  }
  if (depth >= kMaxNesting) {
    call.raise("System.InvalidOperationException", "The object graph nests too deeply.");
    return nullptr;
  }
  void* list = nullptr;
  void** items = t.lists->new_list_items(static_cast<int32_t>(value.items.size()), &list);
  if (!items) {
    fail(call);
    return nullptr;
  }
  for (size_t i = 0; i < value.items.size(); ++i) {
    void* item = build(call, t, value.items[i], depth + 1);
    if (!item) {
      // The slots not yet filled are empty; the list drops the filled ones.
      py::object_api()->drop_reference(list);
      return nullptr;
    }
    t.list_items->store_item(items, static_cast<int32_t>(i), item);
  }
  return list;
}

void* build(Call& call, const py::StaticCallbacks& t, const Value& value, int depth) {
  const py::ValueBuilders& b = *t.value_builders;
  void* result = nullptr;
  switch (value.kind) {
    case ValueKind::kNull:
      return py::object_api()->new_none_reference();
    case ValueKind::kObject: {
      const ReturnedRef ref = return_ref(value.object);
      result = b.wrap_handle_by_type_key(ref.handle, ref.type_key);  // takes the handle over
      break;
    }
    case ValueKind::kString: {
      auto builder = callback_as<PyStrBuilder>(Callback::kPyStrBuilder);
      if (!builder) {
        call.raise("System.InvalidOperationException", "The PyStr builder callback is not set.");
        return nullptr;
      }
      result = builder(value.text.data(), static_cast<int32_t>(value.text.size()));
      break;
    }
    case ValueKind::kBytes: {
      auto builder = callback_as<PyBytesBuilder>(Callback::kPyBytesBuilder);
      if (!builder) {
        call.raise("System.InvalidOperationException", "The PyBytes builder callback is not set.");
        return nullptr;
      }
      result = builder(value.bytes.data(), static_cast<int32_t>(value.bytes.size()));
      break;
    }
    case ValueKind::kBool:
      result = b.build_bool(value.boolean ? 1 : 0);
      break;
    case ValueKind::kInteger:
      switch (value.integer_kind) {
        case IntegerKind::kInt32:
          result = b.build_int32(static_cast<int32_t>(value.as_int64()));
          break;
        case IntegerKind::kInt64:
          result = b.build_int64(value.as_int64());
          break;
        case IntegerKind::kUInt64:
          result = b.build_uint64(value.integer);
          break;
      }
      break;
    case ValueKind::kDouble:
      result = b.build_double(value.number);
      break;
    case ValueKind::kDecimal:
      result = b.build_decimal(&value.decimal);
      break;
    case ValueKind::kDateTime:
      result = b.build_datetime(&value.date);
      break;
    case ValueKind::kDateTimeOffset:
      result = b.build_datetime_offset(&value.date);
      break;
    case ValueKind::kTimeSpan:
      result = b.build_timedelta(value.ticks);
      break;
    case ValueKind::kGuid:
      result = b.build_guid(value.guid.data());
      break;
    case ValueKind::kList:
    case ValueKind::kTuple:
      return build_items(call, t, value, depth);
  }
  if (!result) fail(call);
  return result;
}

std::string hex_bytes(const uint8_t* data, size_t size) {
  std::string out;
  char digits[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", data[i]);
    out += digits;
  }
  return out;
}

std::string decimal_mantissa_text(const py::NetDecimal& d) {
  unsigned __int128 mantissa = (static_cast<unsigned __int128>(d.hi) << 64) |
                               (static_cast<unsigned __int128>(d.mid) << 32) | d.lo;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
    mantissa /= 10;
  } while (mantissa != 0);
  return digits;
}

int64_t ticks_of(const py::DateTimeRecord& record) {
  return static_cast<int64_t>(record.value & ((uint64_t{1} << 62) - 1));
}

// A decimal without trailing zeros (zero has scale 0 and no sign), for equality.
struct NormalDecimal {
  unsigned __int128 mantissa;
  int scale;
  bool negative;
  bool operator==(const NormalDecimal& other) const {
    return mantissa == other.mantissa && scale == other.scale && negative == other.negative;
  }
};

NormalDecimal normalised(const py::NetDecimal& d) {
  NormalDecimal n{(static_cast<unsigned __int128>(d.hi) << 64) | (static_cast<unsigned __int128>(d.mid) << 32) | d.lo,
                  static_cast<int>((d.flags >> 16) & 0xFF), (d.flags >> 31) != 0};
  while (n.scale > 0 && n.mantissa % 10 == 0) {
    n.mantissa /= 10;
    --n.scale;
  }
  if (n.mantissa == 0) n = NormalDecimal{0, 0, false};
  return n;
}

}  // namespace

// .NET reads the characters in the view's width into its own UTF-16 string.
std::u16string view_to_utf16(const StringView& view) {
  std::u16string out;
  out.reserve(static_cast<size_t>(view.length));
  for (int32_t i = 0; i < view.length; ++i) {
    const uint32_t c = view_char(view, i);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string utf16_to_text(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(units[i + 1]) - 0xDC00);
      ++i;
    }
    refhost::append_code_point(&out, c);
  }
  return out;
}


bool rethrow_python_error(Call& call) {
  auto catch_error = callback_as<CatchAndClearCallback>(Callback::kCatchAndClearError);
  if (!catch_error) return false;
  void* text_object = nullptr;
  StringView view{-1, 0, nullptr};
  if (catch_error(&text_object, &view) != 0) return false;
  const std::string text = view_to_utf8(view);
  if (const PyObjApiCallbacks* objects = py::object_api()) objects->drop_reference(text_object);
  call.raise(kPythonCallbackException, text);
  return true;
}

bool decode_variant(Call& call, const InteropArg& arg, Value* out) {
  const py::StaticCallbacks* t = tables(call);
  return t && decode(call, *t, arg, out, 0);
}

void* build_python(Call& call, const Value& value) {
  const py::StaticCallbacks* t = tables(call);
  return t ? build(call, *t, value, 0) : nullptr;
}

bool value_equals(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ValueKind::kNull:
      return true;
    case ValueKind::kObject:
      return object_equals(*a.object, *b.object);
    case ValueKind::kString:
      return a.text == b.text;
    case ValueKind::kBytes:
      return a.bytes == b.bytes;
    case ValueKind::kBool:
      return a.boolean == b.boolean;
    case ValueKind::kInteger:
      return a.integer_kind == b.integer_kind && a.integer == b.integer;
    case ValueKind::kDouble:
      return a.number == b.number || (a.number != a.number && b.number != b.number);  // NaN.Equals(NaN)
    case ValueKind::kDecimal:
      // Decimal.Equals compares values: 1.50 equals 1.5, -0 equals 0.
      return normalised(a.decimal) == normalised(b.decimal);
    case ValueKind::kDateTime:
      // DateTime.Equals compares ticks only, whatever the kind.
      return ticks_of(a.date) == ticks_of(b.date);
    case ValueKind::kDateTimeOffset:
      // DateTimeOffset.Equals compares the UTC instants.
      return ticks_of(a.date) - a.date.offset == ticks_of(b.date) - b.date.offset;
    case ValueKind::kTimeSpan:
      return a.ticks == b.ticks;
    case ValueKind::kGuid:
      return a.guid == b.guid;
    case ValueKind::kList:
    case ValueKind::kTuple:
      // Arrays compare by reference in .NET; values read from two Python
      // lists are equal when their items are.
      if (a.items.size() != b.items.size()) return false;
      for (size_t i = 0; i < a.items.size(); ++i) {
        if (!value_equals(a.items[i], b.items[i])) return false;
      }
      return true;
  }
  return false;
}

std::string value_text(const Value& value) {
  const int64_t ticks = ticks_of(value.date);
  switch (value.kind) {
    case ValueKind::kNull:
      return "Null";
    case ValueKind::kObject:
      return std::string("Object(") + value.object->type_name + (value.object->is_value ? ", value" : "") + ")";
    case ValueKind::kString:
      return "String(\"" + utf16_to_text(value.text) + "\")";
    case ValueKind::kBytes:
      return "Byte[](" + hex_bytes(value.bytes.data(), value.bytes.size()) + ")";
    case ValueKind::kBool:
      return value.boolean ? "Boolean(True)" : "Boolean(False)";
    case ValueKind::kInteger:
      switch (value.integer_kind) {
        case IntegerKind::kInt32:
          return "Int32(" + std::to_string(value.as_int64()) + ")";
        case IntegerKind::kInt64:
          return "Int64(" + std::to_string(value.as_int64()) + ")";
        case IntegerKind::kUInt64:
          return "UInt64(" + std::to_string(value.integer) + ")";
      }
      break;
    case ValueKind::kDouble: {
      char text[40];
      std::snprintf(text, sizeof text, "Double(%.17g)", value.number);
      return text;
    }
    case ValueKind::kDecimal:
      return "Decimal(" + decimal_mantissa_text(value.decimal) +
             ", scale=" + std::to_string((value.decimal.flags >> 16) & 0xFF) +
             ", negative=" + std::to_string(value.decimal.flags >> 31) + ")";
    case ValueKind::kDateTime:
      return "DateTime(ticks=" + std::to_string(ticks) + ", kind=" + std::to_string(value.date.value >> 62) + ")";
    case ValueKind::kDateTimeOffset:
      return "DateTimeOffset(ticks=" + std::to_string(ticks) + ", offset=" + std::to_string(value.date.offset) + ")";
    case ValueKind::kTimeSpan:
      return "TimeSpan(" + std::to_string(value.ticks) + ")";
    case ValueKind::kGuid:
      return "Guid(" + hex_bytes(value.guid.data(), value.guid.size()) + ")";
    case ValueKind::kList:
    case ValueKind::kTuple: {
      std::string text = "Object[";
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (i) text += ", ";
        text += value_text(value.items[i]);
      }
      return text + "]";
    }
  }
  return "?";
}

}  // namespace refhost
