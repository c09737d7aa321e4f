// One call of a generated bridge member: the journal entry, scripted
// exceptions and results, the object of the handle, property state and the
// default results of the value kinds.

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "library.h"
#include "state.h"
#include "refhost/utf.h"
#include "text.h"

namespace refhost::lib {
namespace {

struct Scripts {
  std::mutex mutex;
  std::map<std::string, std::string> results;
};

Scripts& scripts() {
  static Scripts& s = *new Scripts;  // immortal: used during exit
  return s;
}

struct StaticBags {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Bag>> bags;
};

struct SideBags {  // objects whose state belongs to another part of the assembly
  std::mutex mutex;
  std::map<const Object*, std::pair<std::weak_ptr<Object>, std::unique_ptr<Bag>>> bags;
};

void* none() { return none_reference(); }

void* py_str(const std::u16string& units) {
  auto builder = callback_as<PyStrBuilder>(Callback::kPyStrBuilder);
  if (!builder) return nullptr;
  return builder(units.data(), static_cast<int32_t>(units.size()));
}

void* py_bytes(const std::vector<uint8_t>& data) {
  auto builder = callback_as<PyBytesBuilder>(Callback::kPyBytesBuilder);
  if (!builder) return nullptr;
  return builder(data.data(), static_cast<int32_t>(data.size()));
}

uint64_t add_handle(const ObjectPtr& object) { return object ? HandleTable::instance().add(object) : 0; }

int64_t parse_integer(const std::string& text) {
  if (text == "True" || text == "true") return 1;
  if (text == "False" || text == "false") return 0;
  return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 0));
}

// A scripted object result: "null", "new" (a new object of the declared
// type) or the handle of a live object ("0x..."), handed out under a new handle.
ObjectPtr scripted_object(const std::string& text, const TypeInfo* type) {
  if (text == "new") return type ? new_object(*type) : nullptr;
  if (text == "null" || text.empty()) return nullptr;
  uint64_t h = std::strtoull(text.c_str(), nullptr, 0);
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return nullptr;
  return obj;
}

// A char result or out value: the first UTF-16 unit of the text.
uint16_t first_unit(const char* text) {
  if (!text || !*text) return 0;
  std::u16string units = utf8_to_utf16(text);
  return units.empty() ? 0 : units[0];
}

// A str result or out value: the text as a new Python str; None for none or "null".
void* str_of(const char* text) {
  if (!text || std::strcmp(text, "null") == 0) return none();
  return py_str(utf8_to_utf16(text));
}

bool concrete(const TypeInfo* type) {
  return type && !type->abstract && (type->kind == 'c' || type->kind == 's' || type->kind == 'a');
}

}  // namespace

void* none_reference() {
  const PyObjApiCallbacks* api = py::object_api();
  return api ? api->new_none_reference() : nullptr;
}

std::unique_ptr<ObjectState> Bag::clone() const {
  auto copy = std::make_unique<Bag>();
  std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(mutex));
  copy->values = values;
  return copy;
}

std::unique_ptr<ObjectState> ArrayState::clone() const { return std::make_unique<ArrayState>(*this); }

Bag& bag_of(Object& object) {
  static std::mutex& mutex = *new std::mutex;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!object.state) object.state = std::make_unique<Bag>();
    if (auto* bag = dynamic_cast<Bag*>(object.state.get())) return *bag;
  }
  static SideBags& side = *new SideBags;
  std::lock_guard<std::mutex> lock(side.mutex);
  for (auto it = side.bags.begin(); it != side.bags.end();) {
    it = it->second.first.expired() ? side.bags.erase(it) : std::next(it);
  }
  auto& entry = side.bags[&object];
  if (!entry.second) entry.second = std::make_unique<Bag>();
  return *entry.second;
}

Bag& static_bag(const char* type_full_name) {
  static StaticBags& bags = *new StaticBags;
  std::lock_guard<std::mutex> lock(bags.mutex);
  auto& bag = bags.bags[type_full_name];
  if (!bag) bag = std::make_unique<Bag>();
  return *bag;
}

ObjectPtr new_object(const TypeInfo& type) {
  ObjectPtr obj = make_object(type.full_name, type.kind == 's');
  if (type.kind == 'a') {
    auto state = std::make_unique<ArrayState>();
    state->element = type.element;
    state->element_type = type.element_type;
    obj->state = std::move(state);
  }
  return obj;
}

bool scripted_result(const std::string& key, std::string* text) {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.results.find(key);
  if (it == s.results.end()) return false;
  *text = it->second;
  return true;
}

void script_result(const std::string& key, const char* text) {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (text)
    s.results[key] = text;
  else
    s.results.erase(key);
}

void script_results_clear() {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.results.clear();
}

Invocation::Invocation(const TypeInfo& type, const char* member, Args& args)
    : type_(type),
      key_(std::string(type.bridge_class) + "." + member),
      args_(args),
      call_(type.bridge_class, member, {args.text()}) {}

bool Invocation::begin(uint64_t h) {
  if (args_.reader_failed()) {
    rethrow_python_error(call_);
    return false;
  }
  self_ = call_.object(h);
  if (!self_) return false;
  return begin();
}

bool Invocation::begin() {
  if (args_.reader_failed()) {
    rethrow_python_error(call_);
    return false;
  }
  if (call_.scripted()) return false;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const InteropArg* record = args_.variants_[i];
    if (!record) continue;
    auto value = std::make_shared<Value>();
    if (!decode_variant(call_, *record, value.get())) return false;
    args_.value(i).variant = std::move(value);
  }
  return true;
}

// A scripted result may end in " | throw <exception type>: <message>": the
// member hands out the result (and its out values) and raises the exception
// before it returns, the way a failure after the work was done reaches the
// caller. Before that, " | out <parameter>=<value>" segments name out values.
// The script is read once per call.
const char* Invocation::scripted_result() {
  if (script_read_) return scripted_ ? result_text_.c_str() : nullptr;
  script_read_ = true;
  if (!lib::scripted_result(key_, &result_text_)) return nullptr;
  scripted_ = true;
  std::size_t bar = result_text_.find(" | throw ");
  if (bar != std::string::npos) {
    std::string rest = result_text_.substr(bar + 9);
    std::size_t colon = rest.find(": ");
    then_type_ = rest.substr(0, colon);
    then_message_ = colon == std::string::npos ? std::string() : rest.substr(colon + 2);
    then_throw_ = true;
    result_text_.resize(bar);
  }
  static const std::string kOut = " | out ";
  if (result_text_.rfind(kOut.substr(1), 0) == 0) result_text_.insert(0, " ");
  std::size_t at = result_text_.find(kOut);
  std::string outs = at == std::string::npos ? std::string() : result_text_.substr(at);
  if (at != std::string::npos) result_text_.resize(at);
  for (std::size_t next = 0; next < outs.size();) {
    std::size_t start = next + kOut.size();
    std::size_t end = outs.find(kOut, start);
    std::string segment = outs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t eq = segment.find('=');
    if (eq != std::string::npos) out_texts_[segment.substr(0, eq)] = segment.substr(eq + 1);
    next = end == std::string::npos ? outs.size() : end;
  }
  return result_text_.c_str();
}

const char* Invocation::scripted_out(const char* parameter) {
  if (!scripted_result()) return nullptr;
  auto it = out_texts_.find(parameter);
  return it == out_texts_.end() ? nullptr : it->second.c_str();
}

Invocation::~Invocation() {
  if (then_throw_) call_.raise(then_type_, then_message_);
}

Bag* Invocation::bag() { return self_ ? &bag_of(*self_) : &static_bag(type_.full_name); }

const Stored* Invocation::stored(const char* property) {
  Bag* b = bag();
  std::lock_guard<std::mutex> lock(b->mutex);
  auto it = b->values.find(property);
  return it == b->values.end() ? nullptr : &it->second;
}

// Results of methods.

uint8_t Invocation::result_bool() {
  const char* s = scripted_result();
  return s && parse_integer(s) ? 1 : 0;
}

int64_t Invocation::result_integer() {
  const char* s = scripted_result();
  return s ? parse_integer(s) : 0;
}

int32_t Invocation::result_enum(const TypeInfo& type) {
  const char* s = scripted_result();
  return s ? static_cast<int32_t>(parse_integer(s)) : type.first_member;
}

double Invocation::result_double() {
  const char* s = scripted_result();
  return s ? std::strtod(s, nullptr) : 0.0;
}

uint16_t Invocation::result_char() { return first_unit(scripted_result()); }

void* Invocation::result_str() { return str_of(scripted_result()); }

void* Invocation::result_bytes() {
  const char* s = scripted_result();
  if (!s || std::strcmp(s, "null") == 0) return none();
  return py_bytes(std::vector<uint8_t>(s, s + std::strlen(s)));
}

void* Invocation::result_object() {
  const char* s = scripted_result();
  if (!s) return none();
  Value value;
  std::string text = s;
  if (text.rfind("str:", 0) == 0) {
    value.kind = ValueKind::kString;
    value.text = utf8_to_utf16(text.substr(4));
  } else if (text.rfind("int:", 0) == 0) {
    value.kind = ValueKind::kInteger;
    value.integer_kind = IntegerKind::kInt32;
    value.integer = static_cast<uint64_t>(parse_integer(text.substr(4)));
  } else if (text.rfind("float:", 0) == 0) {
    value.kind = ValueKind::kDouble;
    value.number = std::strtod(text.c_str() + 6, nullptr);
  } else if (text.rfind("bool:", 0) == 0) {
    value.kind = ValueKind::kBool;
    value.boolean = parse_integer(text.substr(5)) != 0;
  }
  return build_python(call_, value);
}

uint64_t Invocation::result_handle(const TypeInfo* type) {
  const char* s = scripted_result();
  return s ? add_handle(scripted_object(s, type)) : 0;
}

void Invocation::result_record(void* out, std::size_t size) {
  if (!out) return;
  std::memset(out, 0, size);
  const char* s = scripted_result();
  if (!s) return;
  if (size == 8) {  // a color: the ARGB value, marked as set
    uint32_t argb = static_cast<uint32_t>(std::strtoull(s, nullptr, 0));
    uint16_t state = 1;
    std::memcpy(out, &argb, 4);
    std::memcpy(static_cast<uint8_t*>(out) + 6, &state, 2);
  } else {
    uint64_t word = std::strtoull(s, nullptr, 0);
    std::memcpy(out, &word, size < 8 ? size : 8);
  }
}

void Invocation::result_returned(ReturnedRef* out, const TypeInfo* type) {
  if (!out) return;
  const char* s = scripted_result();
  *out = return_ref(s ? scripted_object(s, type) : nullptr);
}

void Invocation::result_returned_value(ReturnedValue* out, const TypeInfo* type) {
  if (!out) return;
  const char* s = scripted_result();
  ObjectPtr obj = s ? scripted_object(s, type) : nullptr;
  out->kind = obj && obj->is_value ? 1 : 0;
  out->ref = return_ref(obj);
}

// Out and ref parameters.

int64_t Invocation::out_integer(const char* parameter, int64_t fallback) {
  const char* s = scripted_out(parameter);
  return s ? parse_integer(s) : fallback;
}

double Invocation::out_double(const char* parameter, double fallback) {
  const char* s = scripted_out(parameter);
  return s ? std::strtod(s, nullptr) : fallback;
}

uint16_t Invocation::out_char(const char* parameter, uint16_t fallback) {
  const char* s = scripted_out(parameter);
  return s ? first_unit(s) : fallback;
}

void* Invocation::out_str(const char* parameter) { return str_of(scripted_out(parameter)); }

uint64_t Invocation::out_handle(const char* parameter, const TypeInfo* type, uint64_t incoming) {
  if (const char* s = scripted_out(parameter)) return add_handle(scripted_object(s, type));
  ObjectPtr obj;
  if (incoming && HandleTable::instance().find(incoming, &obj) == HandleStatus::kLive) return add_handle(obj);
  return 0;
}

uint64_t Invocation::construct(const TypeInfo& type) {
  const char* s = scripted_result();
  if (s) return add_handle(scripted_object(s, &type));
  ObjectPtr obj = new_object(type);
  return add_handle(obj);
}

// Properties.

uint8_t Invocation::get_bool(const char* property) {
  if (scripted_result()) return result_bool();
  const Stored* v = stored(property);
  return v && v->integer ? 1 : 0;
}

int64_t Invocation::get_integer(const char* property) {
  if (scripted_result()) return result_integer();
  const Stored* v = stored(property);
  return v ? v->integer : 0;
}

int32_t Invocation::get_enum(const char* property, const TypeInfo& type) {
  if (scripted_result()) return result_enum(type);
  const Stored* v = stored(property);
  return v ? static_cast<int32_t>(v->integer) : type.first_member;
}

double Invocation::get_double(const char* property) {
  if (scripted_result()) return result_double();
  const Stored* v = stored(property);
  return v ? v->number : 0.0;
}

uint16_t Invocation::get_char(const char* property) {
  if (scripted_result()) return result_char();
  const Stored* v = stored(property);
  return v ? static_cast<uint16_t>(v->integer) : 0;
}

void* Invocation::get_str(const char* property) {
  if (scripted_result()) return result_str();
  const Stored* v = stored(property);
  if (!v || v->null) return none();
  return py_str(v->text);
}

void* Invocation::get_bytes(const char* property) {
  if (scripted_result()) return result_bytes();
  const Stored* v = stored(property);
  if (!v || v->null) return none();
  return py_bytes(v->bytes);
}

void* Invocation::get_object(const char* property) {
  if (scripted_result()) return result_object();
  const Stored* v = stored(property);
  if (!v || !v->variant) return none();
  return build_python(call_, *v->variant);
}

uint64_t Invocation::get_handle(const char* property, const TypeInfo* type) {
  if (scripted_result()) return result_handle(type);
  if (const Stored* v = stored(property)) return add_handle(v->object);
  if (!concrete(type)) return 0;
  ObjectPtr child;
  if (!self_) {  // a static property: the child lives in the type's bag
    Bag* b = bag();
    std::lock_guard<std::mutex> lock(b->mutex);
    Stored& slot = b->values[property];
    if (!slot.object) {
      slot.kind = K::kClass;
      slot.null = false;
      slot.object = new_object(*type);
    }
    child = slot.object;
  } else {
    static std::mutex& mutex = *new std::mutex;
    std::lock_guard<std::mutex> lock(mutex);
    ObjectPtr& slot = self_->children[property];
    if (!slot) slot = new_object(*type);
    child = slot;
  }
  return add_handle(child);
}

void Invocation::get_record(const char* property, void* out, std::size_t size) {
  if (scripted_result()) return result_record(out, size);
  if (!out) return;
  std::memset(out, 0, size);
  const Stored* v = stored(property);
  if (v && !v->bytes.empty()) std::memcpy(out, v->bytes.data(), v->bytes.size() < size ? v->bytes.size() : size);
  if (v && v->bytes.empty() && size >= 8) std::memcpy(out, &v->integer, 8);  // DateTime, TimeSpan words
}

void Invocation::get_returned(const char* property, ReturnedRef* out, const TypeInfo* type) {
  if (scripted_result()) return result_returned(out, type);
  if (!out) return;
  const Stored* v = stored(property);
  *out = return_ref(v ? v->object : nullptr);
}

void Invocation::get_returned_value(const char* property, ReturnedValue* out, const TypeInfo* type) {
  if (scripted_result()) return result_returned_value(out, type);
  if (!out) return;
  const Stored* v = stored(property);
  ObjectPtr obj = v ? v->object : nullptr;
  out->kind = obj && obj->is_value ? 1 : 0;
  out->ref = return_ref(obj);
}

void Invocation::set(const char* property) {
  if (args_.size() == 0) return;
  Bag* b = bag();
  std::lock_guard<std::mutex> lock(b->mutex);
  b->values[property] = args_.value(0);
}

int32_t Invocation::get_item(int32_t index, uint64_t* out) {
  if (!out) return 2;
  *out = 0;
  const char* s = scripted_result();
  if (!s || index < 0) return 2;
  *out = add_handle(scripted_object(s, nullptr));
  return 0;
}

}  // namespace refhost::lib

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

// Every later call of the member ("<bridge class>.<member>") returns the
// result written as text, by the member's result kind: integers and
// enumeration values in decimal (or 0x hex), True/False, a double, the text of
// a str or bytes, "null", "new" (a new object of the declared type) or a live
// handle for objects, 0xAARRGGBB for a color, "str:", "int:", "float:",
// "bool:" or "none" for an object result. Out values follow as
// " | out <parameter>=<value>" in the same forms, an exception last as
// " | throw <type>: <message>". A null text removes the script.
REFHOST_EXPORT void refhost_script_return(const char* class_dot_member, const char* text) {
  if (class_dot_member) refhost::lib::script_result(class_dot_member, text);
}

REFHOST_EXPORT void refhost_script_return_clear(void) { refhost::lib::script_results_clear(); }
