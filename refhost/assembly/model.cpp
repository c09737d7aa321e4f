#include "model.h"

#include <set>

namespace refhost {

ObjectState::~ObjectState() = default;

namespace {

constexpr uint64_t kTag = 0x5AB1;
constexpr uint64_t kMaxGeneration = 0xFFFFFF;
constexpr uint64_t kMaxSlots = 0x1000000;

std::atomic<uint64_t> next_serial{1};

uint32_t fnv1a(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

class TypeState : public ObjectState {
 public:
  explicit TypeState(const char* described) : described_(described) {}
  std::unique_ptr<ObjectState> clone() const override {
    return std::make_unique<TypeState>(described_);
  }
  bool equals(const ObjectState& other) const override {
    auto* o = dynamic_cast<const TypeState*>(&other);
    return o && o->described_ == described_;
  }
  bool text(std::string* out) const override {
    *out = described_;
    return true;
  }
  const char* described() const { return described_; }

 private:
  const char* described_;
};

}  // namespace

Object::Object(const char* interned_type_name, bool value)
    : type_name(interned_type_name), is_value(value), serial(next_serial++) {}

const char* intern(const std::string& text) {
  static std::mutex& mutex = *new std::mutex;
  static std::set<std::string>& pool = *new std::set<std::string>;
  std::lock_guard<std::mutex> lock(mutex);
  return pool.insert(text).first->c_str();
}

ObjectPtr make_object(const std::string& type_full_name, bool is_value) {
  return std::make_shared<Object>(intern(type_full_name), is_value);
}

ObjectPtr copy_value(const Object& value) {
  auto copy = std::make_shared<Object>(value.type_name, value.is_value);
  if (value.state) copy->state = value.state->clone();
  copy->children = value.children;
  copy->disposed = value.disposed.load();
  return copy;
}

std::string object_text(const Object& object) {
  std::string text;
  if (object.state && object.state->text(&text)) return text;
  return object.type_name;
}

bool object_equals(const Object& a, const Object& b) {
  if (&a == &b) return true;
  if (!a.is_value || !b.is_value || a.type_name != b.type_name) return false;
  if (static_cast<bool>(a.state) != static_cast<bool>(b.state)) return false;
  if (a.state && !a.state->equals(*b.state)) return false;
  return a.children == b.children;
}

int32_t object_hash(const Object& object) {
  int32_t fixed = 0;
  if (object.state && object.state->fixed_hash(&fixed)) return fixed;
  if (!object.is_value) {
    uint64_t x = object.serial * 0x9E3779B97F4A7C15ull;
    return static_cast<int32_t>(static_cast<uint32_t>(x >> 32));
  }
  uint32_t h = fnv1a(object.type_name);
  if (object.state) h ^= static_cast<uint32_t>(object.state->hash()) * 31u;
  return static_cast<int32_t>(h);
}

uint64_t type_key(const char* type_name) {
  uint64_t h = 14695981039346656037ull;
  for (const char* s = type_name ? type_name : ""; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
  return h ? h : 1;
}

ObjectPtr type_object(const char* interned_type_name) {
  static std::mutex& mutex = *new std::mutex;
  static std::map<const char*, ObjectPtr>& types = *new std::map<const char*, ObjectPtr>;
  std::lock_guard<std::mutex> lock(mutex);
  ObjectPtr& type = types[interned_type_name];
  if (!type) {
    type = make_object("System.RuntimeType", false);
    type->state = std::make_unique<TypeState>(interned_type_name);
  }
  return type;
}

const char* described_type(const Object& object) {
  auto* state = dynamic_cast<const TypeState*>(object.state.get());
  return state ? state->described() : nullptr;
}

// The handle table.

HandleTable& HandleTable::instance() {
  static HandleTable& table = *new HandleTable;  // immortal: used during exit
  return table;
}

uint64_t HandleTable::add(ObjectPtr object) {
  if (!object) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.front();
    free_slots_.pop_front();
  } else {
    if (slots_.size() >= kMaxSlots) return 0;
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  ++slot.generation;
  slot.object = std::move(object);
  ++live_;
  return (kTag << 48) | (slot.generation << 24) | index;
}

HandleStatus HandleTable::check_locked(uint64_t handle) const {
  if (handle == 0) return HandleStatus::kNull;
  uint64_t index = handle & 0xFFFFFF;
  uint64_t generation = (handle >> 24) & kMaxGeneration;
  if ((handle >> 48) != kTag || index >= slots_.size() || generation == 0)
    return HandleStatus::kForeign;
  const Slot& slot = slots_[index];
  if (generation > slot.generation) return HandleStatus::kForeign;  // never issued
  if (generation < slot.generation || !slot.object) return HandleStatus::kStale;
  return HandleStatus::kLive;
}

HandleStatus HandleTable::find(uint64_t handle, ObjectPtr* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  HandleStatus status = check_locked(handle);
  if (status == HandleStatus::kLive) *out = slots_[handle & 0xFFFFFF].object;
  return status;
}

HandleStatus HandleTable::release(uint64_t handle) {
  ObjectPtr dropped;  // declared before the lock: destroyed after it is released
  std::lock_guard<std::mutex> lock(mutex_);
  HandleStatus status = check_locked(handle);
  if (status != HandleStatus::kLive) return status;
  uint32_t index = static_cast<uint32_t>(handle & 0xFFFFFF);
  Slot& slot = slots_[index];
  dropped = std::move(slot.object);
  slot.object.reset();
  --live_;
  if (slot.generation < kMaxGeneration) free_slots_.push_back(index);
  return status;
}

int64_t HandleTable::live() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_;
}

}  // namespace refhost
