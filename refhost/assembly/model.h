// The reference object model of the interop assembly: .NET objects and the
// handle table through which native code refers to them.
//
// An Object has a .NET full type name and is a reference object or a value
// object (an instance of a .NET value type). Later work attaches state: a
// class-specific ObjectState (properties, collections, streams ...) and child
// objects keyed by name (the object a property hands out). Objects are shared:
// several handles may refer to one object, and an object lives as long as a
// handle or another object refers to it.
//
// Handles are opaque 64-bit values laid out as
//   bits 48..63  tag 0x5AB1 (a handle of this table)
//   bits 24..47  generation of the slot (1 .. 0xFFFFFF)
//   bits  0..23  slot index
// A released slot is reused with the next generation (oldest free slot
// first); a slot whose generation is exhausted is retired, so a handle value
// is never issued twice in a process.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace refhost {

// Class-specific state. The defaults describe a state-less object.
class ObjectState {
 public:
  virtual ~ObjectState();
  // A copy, for boxing and copying value objects.
  virtual std::unique_ptr<ObjectState> clone() const = 0;
  // Value equality (value objects only compare by state).
  virtual bool equals(const ObjectState& other) const = 0;
  virtual int32_t hash() const { return 0; }
  // The object's ToString text when the state defines one.
  virtual bool text(std::string* /*out*/) const { return false; }
  // A GetHashCode the state fixes (also for reference objects).
  virtual bool fixed_hash(int32_t* /*out*/) const { return false; }
};

struct Object {
  Object(const char* interned_type_name, bool is_value);

  const char* const type_name;  // interned: valid for the process
  const bool is_value;
  const uint64_t serial;  // creation order, for identity hashes
  std::atomic<bool> disposed{false};
  std::unique_ptr<ObjectState> state;
  std::map<std::string, std::shared_ptr<Object>> children;
};

using ObjectPtr = std::shared_ptr<Object>;

// A process-lifetime copy of a text (type names).
const char* intern(const std::string& text);

ObjectPtr make_object(const std::string& type_full_name, bool is_value);
// A copy of a value object: its state cloned, its children shared (reference
// fields are copied by reference, as .NET copies a struct).
ObjectPtr copy_value(const Object& value);

// ToString: the state's text, else the .NET full type name.
std::string object_text(const Object& object);
// Object.Equals: identity for reference objects; for value objects the same
// type, equal state and the same children.
bool object_equals(const Object& a, const Object& b);
// Object.GetHashCode: consistent with object_equals.
int32_t object_hash(const Object& object);

// A stable, non-zero 64-bit key of a runtime type (the 64-bit FNV-1a hash of
// its full name, the same in every process). It accompanies returned handles
// so that the module can cache the Python type it chose for the type.
uint64_t type_key(const char* type_name);

// The System.Type object (type name "System.RuntimeType") describing a type:
// one object per type name, as in .NET.
ObjectPtr type_object(const char* interned_type_name);
// The type name that a System.Type object describes; null for other objects.
const char* described_type(const Object& object);

enum class HandleStatus { kLive, kNull, kForeign, kStale };

class HandleTable {
 public:
  static HandleTable& instance();

  uint64_t add(ObjectPtr object);
  // kLive with *out set, or why the handle is not live.
  HandleStatus find(uint64_t handle, ObjectPtr* out);
  // Releases a live handle; the object is dropped outside the table's lock.
  HandleStatus release(uint64_t handle);
  int64_t live() const;

 private:
  HandleTable() = default;
  HandleStatus check_locked(uint64_t handle) const;

  struct Slot {
    uint64_t generation = 0;  // of the handle issued last from this slot
    ObjectPtr object;         // null while the slot is free
  };
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  std::deque<uint32_t> free_slots_;  // oldest first
  int64_t live_ = 0;
};

}  // namespace refhost
