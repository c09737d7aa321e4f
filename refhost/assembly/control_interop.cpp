// Control exports for the interop tests: reference objects with a fixed
// text or hash, enumerable objects whose enumerators yield texts or fresh
// objects, type relations and type keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "enumeration.h"
#include "model.h"
#include "type_relations.h"

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace refhost {
namespace {

// ToString and GetHashCode as the test fixes them.
class ScriptedState : public ObjectState {
 public:
  ScriptedState(const char* text, bool has_hash, int32_t hash)
      : has_text_(text != nullptr), text_(text ? text : ""), has_hash_(has_hash), hash_(hash) {}
  std::unique_ptr<ObjectState> clone() const override { return std::make_unique<ScriptedState>(*this); }
  bool equals(const ObjectState& other) const override { return &other == this; }
  int32_t hash() const override { return hash_; }
  bool text(std::string* out) const override {
    if (has_text_) *out = text_;
    return has_text_;
  }
  bool fixed_hash(int32_t* out) const override {
    if (has_hash_) *out = hash_;
    return has_hash_;
  }

 private:
  bool has_text_;
  std::string text_;
  bool has_hash_;
  int32_t hash_;
};

// What an enumerator yields: UTF-8 texts as Python str, or fresh reference
// objects of the given type names as wrappers of their registered types.
struct Items {
  bool objects = false;
  std::vector<std::string> values;
};

class ItemsEnumerator : public EnumeratorState {
 public:
  explicit ItemsEnumerator(std::shared_ptr<const Items> items) : items_(std::move(items)) {}
  std::unique_ptr<ObjectState> clone() const override { return std::make_unique<ItemsEnumerator>(*this); }

  int32_t move_next(Call& call, void** item) override {
    if (position_ >= items_->values.size()) return kMoveNextEnd;
    const std::string& value = items_->values[position_++];
    void* built = items_->objects ? build_python_object(call, make_object(value, false)) : build_py_str(value);
    if (!built) {
      if (!call.raised() && !items_->objects && !callback(Callback::kPyStrBuilder)) {
        call.raise("System.InvalidOperationException", "The PyStr builder callback is not set.");
      }
      return kMoveNextError;
    }
    *item = built;
    return kMoveNextItem;
  }

 private:
  std::shared_ptr<const Items> items_;
  std::size_t position_ = 0;
};

class ItemsEnumerable : public ObjectState, public Enumerable {
 public:
  ItemsEnumerable(std::string enumerator_type, std::shared_ptr<const Items> items)
      : enumerator_type_(std::move(enumerator_type)), items_(std::move(items)) {}
  std::unique_ptr<ObjectState> clone() const override { return std::make_unique<ItemsEnumerable>(*this); }
  bool equals(const ObjectState& other) const override { return &other == this; }

  ObjectPtr get_enumerator(Call&, const ObjectPtr&) override {
    if (!items_) return nullptr;  // an enumerable that hands out no enumerator
    ObjectPtr enumerator = make_object(enumerator_type_, false);
    enumerator->state = std::make_unique<ItemsEnumerator>(items_);
    return enumerator;
  }

 private:
  std::string enumerator_type_;
  std::shared_ptr<const Items> items_;  // null: no enumerator
};

uint64_t new_enumerable(const char* type_name, const char* const* values, int32_t count, bool objects) {
  if (!type_name || !*type_name) return 0;
  std::shared_ptr<Items> items;
  if (count >= 0) {
    items = std::make_shared<Items>();
    items->objects = objects;
    for (int32_t i = 0; i < count; ++i) items->values.emplace_back(values && values[i] ? values[i] : "");
  }
  const std::string enumerator_type = std::string(type_name) + "+Enumerator";
  declare_type(type_name, {"System.Collections.IEnumerable"});
  declare_type(intern(enumerator_type), {"System.Collections.IEnumerator"});
  ObjectPtr object = make_object(type_name, false);
  object->state = std::make_unique<ItemsEnumerable>(enumerator_type, std::move(items));
  return HandleTable::instance().add(std::move(object));
}

}  // namespace
}  // namespace refhost

using namespace refhost;

// A new reference object whose ToString gives `text` (null: the type name)
// and whose GetHashCode gives `hash` when `has_hash` is non-zero.
REFHOST_EXPORT uint64_t refhost_new_scripted_object(const char* type_name, const char* text, int32_t has_hash,
                                                    int32_t hash) {
  if (!type_name || !*type_name) return 0;
  ObjectPtr object = make_object(type_name, false);
  object->state = std::make_unique<ScriptedState>(text, has_hash != 0, hash);
  return HandleTable::instance().add(std::move(object));
}

// A new enumerable object of the type (declared an IEnumerable); each
// enumerator it hands out (type "<type>+Enumerator", an IEnumerator) yields
// the `count` texts as str. A negative count makes GetEnumerator hand out a
// null enumerator.
REFHOST_EXPORT uint64_t refhost_new_text_enumerable(const char* type_name, const char* const* texts, int32_t count) {
  return new_enumerable(type_name, texts, count, false);
}

// The same, yielding a new reference object of each of the `count` type
// names, wrapped by the module as its registered type.
REFHOST_EXPORT uint64_t refhost_new_object_enumerable(const char* type_name, const char* const* item_types,
                                                      int32_t count) {
  return new_enumerable(type_name, item_types, count, true);
}

// Declares that `type` derives from or implements `supertype`.
REFHOST_EXPORT void refhost_declare_type(const char* type, const char* supertype) {
  if (!type || !supertype) return;
  declare_type(intern(type), {intern(supertype)});
}

// Whether an object of `type` is of `target` (1) or not (0).
REFHOST_EXPORT int32_t refhost_is_of_type(const char* type, const char* target) {
  return is_of_type(type, target) ? 1 : 0;
}

// The type key that accompanies returned handles of the type.
REFHOST_EXPORT uint64_t refhost_type_key(const char* type_name) { return type_key(type_name); }

// The type name that a System.Type object describes (valid for the process);
// null when the handle is not live or not of a System.Type.
REFHOST_EXPORT const char* refhost_described_type(uint64_t h) {
  ObjectPtr object;
  if (HandleTable::instance().find(h, &object) != HandleStatus::kLive) return nullptr;
  return described_type(*object);
}
