// Varnox.Bindrel.Interop.ObjectHost: text, hash, equality, type and dispose of
// a wrapped object. The ...Obj members take any live handle; the ...Stc
// members take handles of value objects.

#include <cstdint>

#include "bridge.h"
#include "model.h"
#include "registry.h"

namespace refhost {
namespace {

constexpr const char* kClass = "Varnox.Bindrel.Interop.ObjectHost";

int32_t to_string(const char* member, bool value, uint64_t h, void** out_str) {
  Call call(kClass, member, {arg_handle("h", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = value ? call.value(h) : call.object(h);
  if (!obj || call.null_argument(out_str, "result")) return 0;
  if (!callback(Callback::kPyStrBuilder)) {
    call.raise("System.InvalidOperationException", "The PyStr builder callback is not set.");
    return 0;
  }
  void* text = build_py_str(object_text(*obj));
  if (!text) return 0;  // the builder's error is pending
  *out_str = text;
  return 1;
}

int32_t ToStringOfObj(uint64_t h, void** out_str) {
  return to_string("ToStringOfObj", false, h, out_str);
}
int32_t ToStringOfStc(uint64_t h, void** out_str) {
  return to_string("ToStringOfStc", true, h, out_str);
}

int32_t hash(const char* member, bool value, uint64_t h) {
  Call call(kClass, member, {arg_handle("h", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = value ? call.value(h) : call.object(h);
  return obj ? object_hash(*obj) : 0;
}

int32_t GetHashOfObj(uint64_t h) { return hash("GetHashOfObj", false, h); }
int32_t GetHashOfStc(uint64_t h) { return hash("GetHashOfStc", true, h); }

// The other operand is a reference record: kind 0 (reference wrapper) or 1
// (value wrapper) with its handle, as the module's equality slots pass it;
// kind 2 (the variant numbering's value wrapper) is taken too. These compare
// with Object.Equals; a zero payload (None or a null reference) and every
// other kind are not equal.
uint8_t is_equals(const char* member, bool value, uint64_t h, const InteropArg* other) {
  Call call(kClass, member, {arg_handle("h", h), arg_record("other", other)});
  if (call.scripted()) return 0;
  ObjectPtr obj = value ? call.value(h) : call.object(h);
  if (!obj || call.null_argument(other, "obj")) return 0;
  if (other->kind < 0 || other->kind > 2 || other->payload == 0) return 0;
  ObjectPtr rhs = call.object(other->payload);
  return rhs && object_equals(*obj, *rhs) ? 1 : 0;
}

uint8_t IsEqualsOfObj(uint64_t h, const InteropArg* other) {
  return is_equals("IsEqualsOfObj", false, h, other);
}
uint8_t IsEqualsOfStc(uint64_t h, const InteropArg* other) {
  return is_equals("IsEqualsOfStc", true, h, other);
}

uint8_t IsTypeOf(uint64_t h, uint64_t type_handle) {
  Call call(kClass, "IsTypeOf", {arg_handle("h", h), arg_handle("type", type_handle)});
  if (call.scripted()) return 0;
  ObjectPtr obj = call.object(h);
  if (!obj) return 0;
  ObjectPtr type = call.object(type_handle);
  if (!type) return 0;
  const char* described = described_type(*type);
  if (!described) {
    call.raise("System.InvalidCastException", std::string("Unable to cast object of type '") +
                                                  type->type_name + "' to type 'System.Type'.");
    return 0;
  }
  return described == obj->type_name ? 1 : 0;
}

void* GetTypeName(uint64_t h) { return type_name_member(kClass, h); }

int32_t get_type(const char* member, bool value, uint64_t h, uint64_t* out_type) {
  Call call(kClass, member, {arg_handle("h", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = value ? call.value(h) : call.object(h);
  if (!obj || call.null_argument(out_type, "type")) return 0;
  *out_type = HandleTable::instance().add(type_object(obj->type_name));
  return 1;
}

int32_t GetObjType(uint64_t h, uint64_t* out_type) {
  return get_type("GetObjType", false, h, out_type);
}
int32_t GetStcType(uint64_t h, uint64_t* out_type) {
  return get_type("GetStcType", true, h, out_type);
}

// Marks the object disposed; the handle stays valid until FreeInstance.
void Dispose(uint64_t h) {
  Call call(kClass, "Dispose", {arg_handle("h", h)});
  if (call.scripted()) return;
  ObjectPtr obj = call.object(h);
  if (obj) obj->disposed = true;
}

const ClassRegistration kRegistration{
    kClass,
    {
        {"ToStringOfObj", entry_point(&ToStringOfObj)},
        {"ToStringOfStc", entry_point(&ToStringOfStc)},
        {"GetHashOfObj", entry_point(&GetHashOfObj)},
        {"GetHashOfStc", entry_point(&GetHashOfStc)},
        {"IsEqualsOfObj", entry_point(&IsEqualsOfObj)},
        {"IsEqualsOfStc", entry_point(&IsEqualsOfStc)},
        {"IsTypeOf", entry_point(&IsTypeOf)},
        {"GetTypeName", entry_point(&GetTypeName)},
        {"GetObjType", entry_point(&GetObjType)},
        {"GetStcType", entry_point(&GetStcType)},
        {"Dispose", entry_point(&Dispose)},
    }};

}  // namespace
}  // namespace refhost
