// Decoding the native arguments of a bridge member: each becomes a journal
// text ("name=value") and a Stored value. Arrays handed over as Python lists
// or sequences are read here, element by element, through the element
// readers of the generic callback table, as .NET does when it builds the
// array for the call.

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "library.h"
#include "text.h"

namespace refhost::lib {
namespace {

using ListReader = int32_t (*)(void* list, int32_t index, void* out);
using SequenceReader = int32_t (*)(void* sequence, int32_t index, void** out_item, void* out);

// The buffer has room for "0x", sixteen digits and the terminator (19 characters).
std::string hex(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%" PRIx64, value);
  return buffer;
}

// Null for handle 0 and for a handle that is not live. Nothing is thrown here: callers store a
// null value while their text still shows the handle number.
ObjectPtr live_object(uint64_t h) {
  ObjectPtr obj;
  if (h && HandleTable::instance().find(h, &obj) == HandleStatus::kLive) return obj;
  return nullptr;
}

std::string handle_text(uint64_t h) { return h ? hex(h) : std::string("null"); }

// The reader of entry `index` (0..199), or null when the table is missing.
const void* reader_at(int index) {
  // Two loads are needed: the table holds pointers to cells, and each cell holds the address of a
  // reader function.
  auto entries = static_cast<const void* const*>(callback(Callback::kPyGeneric));
  if (!entries || index < 0 || index >= 200 || !entries[index]) return nullptr;
  return *static_cast<const void* const*>(entries[index]);
}

// One element, in its reader's out form.
union ElementForm {
  uint8_t boolean;
  int32_t int32;
  double number;
  uint64_t handle;
  uint8_t record[16];
  StringView view;
};

// Turns a filled form into a value and its journal text. `kind` decides which union member is
// read, so it must match the reader that wrote the form.
Stored element_value(K kind, const ElementForm& form, std::string* text) {
  Stored s;
  s.kind = kind;
  s.null = false;
  switch (kind) {
    case K::kBool:
      s.integer = form.boolean;
      *text = form.boolean ? "True" : "False";
      break;
    case K::kInt32:
    case K::kEnum:
      s.integer = form.int32;
      *text = std::to_string(form.int32);
      break;
    case K::kDouble:
      s.number = form.number;
      *text = number_text(form.number);
      break;
    case K::kStr:
      // A negative length marks a null string; length 0 is an empty string and not null.
      s.null = form.view.length < 0;
      s.text = view_units(&form.view);
      *text = quoted(&form.view);
      break;
    case K::kColor:
      // A color uses the first 8 of the 16 record bytes.
      s.bytes.assign(form.record, form.record + 8);
      *text = color_text(form.record);
      break;
    default:  // wrapped objects
      s.object = live_object(form.handle);
      s.null = !s.object;
      *text = handle_text(form.handle);
      break;
  }
  return s;
}

}  // namespace

// Every argument except the instance goes through here. values_ and variants_ grow together, so
// one index finds an argument in both; variant() afterwards replaces the null pushed here.
void Args::add(const char* name, const std::string& text, Stored value) {
  if (!text_.empty()) text_ += ", ";
  text_ += name;
  text_ += "=";
  text_ += text;
  values_.push_back(std::move(value));
  variants_.push_back(nullptr);
}

// Puts the instance in front of whatever text is already there, so it may be called after other
// arguments: "index=3" becomes "h=0x10, index=3". It adds no entry to values_, so the positions of
// the other arguments do not shift.
void Args::instance(uint64_t h) {
  if (!text_.empty()) text_ = ", " + text_;
  text_ = "h=" + handle_text(h) + text_;
}

void Args::boolean(const char* name, uint8_t v) {
  Stored s;
  s.kind = K::kBool;
  s.null = false;
  s.integer = v ? 1 : 0;
  add(name, v ? "True" : "False", std::move(s));
}

// Shared by the integral kinds; `kind` records which .NET type the 64-bit value stands for, as
// enumeration() does with kEnum.
void Args::integer(const char* name, int64_t v, K kind) {
  Stored s;
  s.kind = kind;
  s.null = false;
  s.integer = v;
  add(name, std::to_string(v), std::move(s));
}

void Args::enumeration(const char* name, int32_t v) { integer(name, v, K::kEnum); }

void Args::real(const char* name, double v, K kind) {
  Stored s;
  s.kind = kind;
  s.null = false;
  s.number = v;
  add(name, number_text(v), std::move(s));
}

// Keeps the character twice: as its UTF-16 code in `integer` and as a string of one unit in
// `text`.
void Args::character(const char* name, uint16_t v) {
  Stored s;
  s.kind = K::kChar;
  s.null = false;
  s.integer = v;
  s.text = std::u16string(1, static_cast<char16_t>(v));
  // The text is made before `s` is moved into the argument list.
  std::string text = "'" + utf8_of(s.text) + "'";
  add(name, text, std::move(s));
}

// A null pointer and a view of negative length both count as a null string.
void Args::string(const char* name, const StringView* v) {
  Stored s;
  s.kind = K::kStr;
  s.null = !v || v->length < 0;
  if (!s.null) s.text = view_units(v);
  add(name, v ? quoted(v) : std::string("null"), std::move(s));
}

// The data is copied into the value, but the journal text names only its size, for example
// "bytes[12]". An empty array is not null and reads "bytes[0]".
void Args::bytes(const char* name, const py::ByteArrayView* v) {
  Stored s;
  s.kind = K::kBytes;
  s.null = !v || v->length < 0;
  if (!s.null && v->length > 0) {
    auto* data = static_cast<const uint8_t*>(v->data);
    s.bytes.assign(data, data + v->length);
  }
  std::string text = s.null ? std::string("null") : "bytes[" + std::to_string(s.bytes.size()) + "]";
  add(name, text, std::move(s));
}

void Args::variant(const char* name, const InteropArg* v) {
  Stored s;
  s.kind = K::kObject;
  std::string text = "null";
  if (v) {
    // A failure is remembered in reader_failed_, and the argument is added all the same, so the
    // argument positions stay right.
    if (!variant_text(*v, &text)) reader_failed_ = true;
    s.null = v->kind == 0;
  }
  add(name, text, std::move(s));
  // Replaces the null that add() just pushed. It is the caller's pointer and not a copy, so the
  // InteropArg must outlive the use of variants_.
  variants_.back() = v;
}

void Args::handle(const char* name, uint64_t h) {
  Stored s;
  s.kind = K::kClass;
  s.object = live_object(h);
  s.null = !s.object;
  add(name, handle_text(h), std::move(s));
}

// Kinds 0 and 1 carry a handle in the payload, and the object is looked up. For the other kinds
// only a placeholder text is noted; the Python source is not read here.
void Args::reference(const char* name, const InteropArg* v, K kind) {
  Stored s;
  s.kind = kind;
  std::string text = "null";
  if (v) {
    switch (v->kind) {
      case 0:
      case 1:
        s.object = live_object(v->payload);
        s.null = !s.object;
        text = (v->kind == 1 ? "value " : "") + handle_text(v->payload);
        break;
      case 2:
        s.null = false;
        text = "<python object>";
        break;
      default:
        s.null = false;
        text = "<python sequence>";
        break;
    }
  }
  add(name, text, std::move(s));
}

void Args::datetime(const char* name, uint64_t word) {
  Stored s;
  s.kind = K::kDateTime;
  s.null = false;
  s.integer = static_cast<int64_t>(word);
  // The low 62 bits are the ticks and the top two the kind: 0x4000000000000064 reads as ticks=100,
  // kind=1. The value itself keeps the whole word.
  add(name, "DateTime(ticks=" + std::to_string(word & ((uint64_t{1} << 62) - 1)) +
                ", kind=" + std::to_string(word >> 62) + ")",
      std::move(s));
}

void Args::timespan(const char* name, int64_t ticks) {
  Stored s;
  s.kind = K::kTimeSpan;
  s.null = false;
  s.integer = ticks;
  add(name, "TimeSpan(ticks=" + std::to_string(ticks) + ")", std::move(s));
}

// Copies `size` bytes from `data`, so the caller must pass the true size of the record. A null
// pointer gives a null value with no bytes.
void Args::record(const char* name, const void* data, std::size_t size, K kind) {
  Stored s;
  s.kind = kind;
  s.null = !data;
  std::string text = "null";
  if (data) {
    auto* bytes = static_cast<const uint8_t*>(data);
    s.bytes.assign(bytes, bytes + size);
    text = kind == K::kColor ? color_text(bytes) : record_text(bytes, size);
  }
  add(name, text, std::move(s));
}

// Kinds 0 and 1 name an existing .NET array by handle, and its items are not read. Kind 2 is a
// Python list and other kinds a sequence; both are copied element by element into s.items.
void Args::array(const char* name, const InteropArg* v, K element, int reader) {
  Stored s;
  s.kind = K::kArray;
  if (!v || v->kind == 0 || v->kind == 1) {
    s.object = v ? live_object(v->payload) : nullptr;
    s.null = !s.object;
    add(name, v ? handle_text(v->payload) : std::string("null"), std::move(s));
    return;
  }
  s.null = false;
  const py::StaticCallbacks* statics = py::static_callbacks();
  const PyObjApiCallbacks* objects = py::object_api();
  bool is_list = v->kind == 2;
  void* source = reinterpret_cast<void*>(static_cast<uintptr_t>(v->payload));
  // The sequence reader of an element form sits 100 entries after its list reader: with reader 5,
  // a list uses entry 5 and a sequence entry 105.
  const void* fn = reader_at(is_list ? reader : reader + 100);
  std::string text = "[";
  if (!statics || !statics->lists || !fn || !objects) {
    text += "<no element reader>";
  } else {
    int32_t length = is_list ? statics->lists->list_length_int32(source)
                             : statics->lists->sequence_length_int32(source);
    // A negative length is the callback's sign of failure. The flag is shared by the whole
    // argument list, so a failure in an earlier argument also keeps the loop below from starting.
    if (length < 0) reader_failed_ = true;
    for (int32_t i = 0; i < length && !reader_failed_; ++i) {
      ElementForm form;
      // Clears all 16 bytes, because a reader fills only the part that its own form uses.
      std::memset(&form, 0, sizeof form);
      void* item = nullptr;
      int32_t status = is_list ? reinterpret_cast<ListReader>(const_cast<void*>(fn))(source, i, &form)
                               : reinterpret_cast<SequenceReader>(const_cast<void*>(fn))(source, i, &item, &form);
      // The elements read before the failure stay in the value, and the argument is still added
      // below; reader_failed_ is what tells that it is incomplete.
      if (status != 0) {
        reader_failed_ = true;
        break;
      }
      std::string element_text;
      s.items.push_back(element_value(element, form, &element_text));
      // Sequence readers also hand out the item, whose reference is dropped here. This comes after
      // element_value has copied the data, since the form may point into the item.
      if (item) objects->drop_reference(item);
      if (i) text += ", ";
      text += element_text;
    }
  }
  text += "]";
  add(name, text, std::move(s));
}

}  // namespace refhost::lib
