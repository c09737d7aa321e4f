// The state the model attaches to objects: the property bag of an object of
// a described class, the value of a boxed enumeration, the elements of an
// array.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library.h"

namespace refhost::lib {

struct Bag : ObjectState {
  std::mutex mutex;
  std::map<std::string, Stored> values;

  std::unique_ptr<ObjectState> clone() const override;
  bool equals(const ObjectState& other) const override { return &other == this; }
};

// The bag of an object (installed on first use) or of a type's static members.
Bag& bag_of(Object& object);
Bag& static_bag(const char* type_full_name);

struct EnumBox : ObjectState {
  explicit EnumBox(int32_t v) : value(v) {}
  int32_t value;
  std::unique_ptr<ObjectState> clone() const override { return std::make_unique<EnumBox>(value); }
  bool equals(const ObjectState& other) const override {
    auto* o = dynamic_cast<const EnumBox*>(&other);
    return o && o->value == value;
  }
  int32_t hash() const override { return value; }
  bool text(std::string* out) const override {
    *out = std::to_string(value);
    return true;
  }
};

struct ArrayState : ObjectState {
  K element = K::kVoid;
  const char* element_type = nullptr;  // the element's .NET full name (wrapped elements)
  std::vector<Stored> items;
  std::unique_ptr<ObjectState> clone() const override;
  bool equals(const ObjectState& other) const override { return &other == this; }
};

// A new object of the type: a value object for value types, an array for
// array types (".NET name[]").
ObjectPtr new_object(const TypeInfo& type);

// The scripted result of a member ("<bridge class>.<member>"), or false.
bool scripted_result(const std::string& key, std::string* text);

}  // namespace refhost::lib
