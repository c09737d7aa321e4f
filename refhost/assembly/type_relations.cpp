#include "type_relations.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "model.h"

namespace refhost {
namespace {

struct Relations {
  std::mutex mutex;
  std::map<std::string, std::set<std::string>> supertypes;
};

Relations& relations() {
  static Relations& r = *new Relations;  // immortal: static registrations and exit-time calls
  return r;
}

bool is_array_type(const std::string& type) {
  return type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0;
}

// The .NET library types the interop classes act on.
const TypeDeclaration kCollectionTypes[] = {
    {"System.Collections.ICollection", {"System.Collections.IEnumerable"}},
    {"System.Collections.IList", {"System.Collections.ICollection"}},
    {"System.Collections.ArrayList", {"System.Collections.IList", "System.ICloneable"}},
    {"System.Collections.CollectionBase", {"System.Collections.IList"}},
    {"System.Collections.ReadOnlyCollectionBase", {"System.Collections.ICollection"}},
    {"System.Array", {"System.Collections.IList", "System.ICloneable"}},
    {"System.IO.Stream", {"System.IDisposable"}},
};

std::string cast_message(const char* type, const char* target) {
  return std::string("Unable to cast object of type '") + type + "' to type '" + target + "'.";
}

// A new handle to the object as the target type: value objects are boxed
// (copied), reference objects are the same object.
uint64_t handle_as_target(const ObjectPtr& object) {
  return HandleTable::instance().add(object->is_value ? copy_value(*object) : object);
}

}  // namespace

void declare_type(const char* type, std::initializer_list<const char*> supertypes) {
  Relations& r = relations();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto& entry = r.supertypes[type];
  for (const char* supertype : supertypes) entry.insert(supertype);
}

bool is_of_type(const char* type, const char* target) {
  if (!type || !target) return false;
  if (std::strcmp(type, target) == 0 || std::strcmp(target, "System.Object") == 0) return true;
  Relations& r = relations();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::set<std::string> seen{type};
  std::deque<std::string> pending{type};
  while (!pending.empty()) {
    const std::string current = pending.front();
    pending.pop_front();
    std::set<std::string> next;
    if (is_array_type(current)) next.insert("System.Array");
    auto found = r.supertypes.find(current);
    if (found != r.supertypes.end()) next.insert(found->second.begin(), found->second.end());
    for (const std::string& supertype : next) {
      if (supertype == target) return true;
      if (seen.insert(supertype).second) pending.push_back(supertype);
    }
  }
  return false;
}

namespace siapi {

int32_t btp_type_of(const char* class_name, const char* target, uint64_t* out) {
  Call call(class_name, "btp_TypeOf", {});
  if (call.scripted() || call.null_argument(out, "type")) return 0;
  *out = HandleTable::instance().add(type_object(intern(target)));
  return 1;
}

int32_t btp_is_assignable(const char* class_name, const char* target, const InteropArg* ref) {
  Call call(class_name, "btp_IsAssignable", {arg_record("obj", ref)});
  if (call.scripted() || call.null_argument(ref, "obj")) return 0;
  if (ref->payload == 0) return 0;
  ObjectPtr object = call.object(ref->payload);
  return object && is_of_type(object->type_name, target) ? 1 : 0;
}

int32_t btp_cast_to(const char* class_name, const char* target, const InteropArg* ref, uint64_t* out) {
  Call call(class_name, "btp_CastTo", {arg_record("obj", ref)});
  if (call.scripted() || call.null_argument(ref, "obj") || call.null_argument(out, "result")) return -1;
  if (ref->payload == 0) {
    *out = 0;  // (T)null is null
    return 1;
  }
  ObjectPtr object = call.object(ref->payload);
  if (!object) return -1;
  if (!is_of_type(object->type_name, target)) {
    call.raise("System.InvalidCastException", cast_message(object->type_name, target));
    return -1;
  }
  *out = handle_as_target(object);
  return 1;
}

int32_t btp_cast_as(const char* class_name, const char* target, const InteropArg* ref, uint64_t* out) {
  Call call(class_name, "btp_CastAs", {arg_record("obj", ref)});
  if (call.scripted() || call.null_argument(ref, "obj") || call.null_argument(out, "result")) return -1;
  *out = 0;
  if (ref->payload == 0) return 0;  // null as T: nothing to hand out
  ObjectPtr object = call.object(ref->payload);
  if (!object) return -1;
  if (!is_of_type(object->type_name, target)) return 0;
  *out = handle_as_target(object);
  return 1;
}

int32_t btp_reinterpret_obj(const char* class_name, const char* target, uint64_t h, uint64_t* out) {
  Call call(class_name, "btp_ReInterpretObj", {arg_handle("h", h)});
  if (call.scripted() || call.null_argument(out, "result")) return 0;
  *out = 0;
  if (h == 0) return 1;
  ObjectPtr object = call.object(h);
  if (!object) return 0;
  if (!is_of_type(object->type_name, target)) {
    call.raise("System.InvalidCastException", cast_message(object->type_name, target));
    return 0;
  }
  *out = handle_as_target(object);
  return 1;
}

}  // namespace siapi
}  // namespace refhost
