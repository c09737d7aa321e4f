#include "bridge.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "journal.h"
#include "refhost/utf.h"

namespace refhost {
namespace {

const char* const kSetterNames[] = {
    "SetExceptionCallback",      "SetCatchAndClearErrorCallback",
    "SetU16StrBuilderCallback",  "SetPyStrBuilderCallback",
    "SetPyUnraisableStrBuilderCallback", "SetPyBytesBuilderCallback",
    "SetPyObjApiCallbacks",      "SetPyStaticCallbacks",
    "SetPyGenericCallbacks",
};
static_assert(sizeof(kSetterNames) / sizeof(kSetterNames[0]) ==
                  static_cast<std::size_t>(Callback::kCount),
              "one setter name per callback");

std::atomic<const void*> callbacks[static_cast<std::size_t>(Callback::kCount)];

struct Scripts {
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, std::string>> throws;  // key -> (type, message)
};

Scripts& scripts() {
  static Scripts& s = *new Scripts;  // immortal: used during exit
  return s;
}

thread_local Call* innermost = nullptr;

std::string hex(uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

const void* callback(Callback which) {
  return callbacks[static_cast<std::size_t>(which)].load();
}

void set_callback(Callback which, const void* pointer) {
  callbacks[static_cast<std::size_t>(which)].store(pointer);
}

bool callback_by_setter(const char* setter_member, Callback* out) {
  if (!setter_member) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(Callback::kCount); ++i) {
    if (std::strcmp(kSetterNames[i], setter_member) == 0) {
      *out = static_cast<Callback>(i);
      return true;
    }
  }
  return false;
}

void* build_py_str(const std::string& utf8) {
  auto builder = callback_as<PyStrBuilder>(Callback::kPyStrBuilder);
  if (!builder) return nullptr;
  std::u16string units = utf8_to_utf16(utf8);
  return builder(units.data(), static_cast<int32_t>(units.size()));
}

void* build_u16_str(const std::string& utf8) {
  auto builder = callback_as<U16StrBuilder>(Callback::kU16StrBuilder);
  if (!builder) return nullptr;
  std::u16string units = utf8_to_utf16(utf8);
  return builder(units.data(), static_cast<int32_t>(units.size()));
}

std::string arg_handle(const char* name, uint64_t handle) {
  return std::string(name) + "=" + hex(handle);
}

std::string arg_pointer(const char* name, const void* pointer) {
  return std::string(name) + "=" +
         (pointer ? hex(reinterpret_cast<uintptr_t>(pointer)) : std::string("null"));
}

std::string arg_int(const char* name, int64_t value) {
  return std::string(name) + "=" + std::to_string(value);
}

std::string arg_text(const char* name, const char* text) {
  return std::string(name) + "=" + (text ? "\"" + std::string(text) + "\"" : std::string("null"));
}

std::string arg_record(const char* name, const InteropArg* record) {
  if (!record) return std::string(name) + "=null";
  return std::string(name) + "={kind=" + std::to_string(record->kind) +
         ", payload=" + hex(record->payload) + "}";
}

void script_throw(const std::string& class_dot_member, const std::string& exception_type,
                  const std::string& message) {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.throws[class_dot_member] = {exception_type, message};
}

void script_clear_member(const std::string& class_dot_member) {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.throws.erase(class_dot_member);
}

void script_clear() {
  Scripts& s = scripts();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.throws.clear();
}

Call::Call(const char* class_full_name, const char* member,
           std::initializer_list<std::string> args)
    : key_(std::string(class_full_name) + "." + member), entry_(-1), outer_(innermost) {
  std::string text = key_ + "(";
  bool first = true;
  for (const std::string& a : args) {
    if (!first) text += ", ";
    text += a;
    first = false;
  }
  text += ")";
  entry_ = journal::append(std::move(text));
  innermost = this;
}

Call::~Call() { innermost = outer_; }

Call* Call::current() { return innermost; }

bool Call::scripted() {
  std::pair<std::string, std::string> thrown;
  {
    Scripts& s = scripts();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.throws.find(key_);
    if (it == s.throws.end()) return false;
    thrown = it->second;
  }
  raise(thrown.first, thrown.second);
  return true;
}

void Call::raise(const std::string& exception_type, const std::string& message) {
  raised_ = true;
  auto raise_callback = callback_as<ExceptionCallback>(Callback::kException);
  std::string note = " -> throw " + exception_type + ": " + message;
  if (!raise_callback) note += " (undelivered)";
  journal::amend(entry_, note);
  if (!raise_callback) return;
  // No lock is held here: the callback runs Python code, which may call back.
  void* type_str = build_py_str(exception_type);
  void* message_str = build_py_str(message);
  raise_callback(type_str, message_str);
}

void Call::raise_bad_handle(uint64_t handle, HandleStatus status) {
  switch (status) {
    case HandleStatus::kLive:
      return;
    case HandleStatus::kNull:
      raise("System.NullReferenceException", "Object reference not set to an instance of an object.");
      return;
    case HandleStatus::kStale:
      raise("System.ObjectDisposedException",
            "Cannot access a disposed object. Handle " + hex(handle) + " was released.");
      return;
    case HandleStatus::kForeign:
      raise("System.InvalidOperationException",
            "Handle " + hex(handle) + " is not a handle of this process.");
      return;
  }
}

ObjectPtr Call::object(uint64_t handle) {
  ObjectPtr obj;
  HandleStatus status = HandleTable::instance().find(handle, &obj);
  if (status != HandleStatus::kLive) {
    raise_bad_handle(handle, status);
    return nullptr;
  }
  return obj;
}

ObjectPtr Call::value(uint64_t handle) {
  ObjectPtr obj = object(handle);
  if (obj && !obj->is_value) {
    raise("System.InvalidCastException", std::string("Unable to cast object of type '") +
                                             obj->type_name + "' to type 'System.ValueType'.");
    return nullptr;
  }
  return obj;
}

bool Call::null_argument(const void* pointer, const char* parameter) {
  if (pointer) return false;
  raise("System.ArgumentNullException",
        std::string("Value cannot be null. (Parameter '") + parameter + "')");
  return true;
}

ReturnedRef return_ref(ObjectPtr object) {
  if (!object) return {0, 0};
  const uint64_t key = type_key(object->type_name);
  return {HandleTable::instance().add(std::move(object)), key};
}

void* type_name_member(const char* class_name, uint64_t h) {
  Call call(class_name, "GetTypeName", {arg_handle("h", h)});
  if (call.scripted()) return nullptr;
  ObjectPtr obj = call.object(h);
  if (!obj) return nullptr;
  if (!callback(Callback::kU16StrBuilder)) {
    call.raise("System.InvalidOperationException", "The UTF-16 string builder callback is not set.");
    return nullptr;
  }
  return build_u16_str(obj->type_name);
}

}  // namespace refhost
