// The type-plumbing members of the generated bridge classes: the type's
// System.Type, casts and assignability by the described type relations, and
// the boxing of enumeration values.

#include "library.h"
#include "state.h"
#include "type_relations.h"

namespace refhost::lib {
namespace {

uint64_t new_handle(const ObjectPtr& object) { return object ? HandleTable::instance().add(object) : 0; }

bool of_type(const Object& object, const TypeInfo& type) { return is_of_type(object.type_name, type.full_name); }

// The object of a reference record; null for None (no exception) and after
// throwing for a bad handle (`*bad` set).
ObjectPtr record_object(Call& call, const InteropArg* ref, bool* bad) {
  *bad = false;
  if (!ref || ref->payload == 0) return nullptr;
  ObjectPtr obj = call.object(ref->payload);
  *bad = !obj;
  return obj;
}

void raise_invalid_cast(Call& call, const Object& object, const TypeInfo& type) {
  call.raise("System.InvalidCastException", std::string("Unable to cast object of type '") + object.type_name +
                                                "' to type '" + type.full_name + "'.");
}

bool enum_value(const Object& object, const TypeInfo& type, int32_t* out) {
  auto* box = dynamic_cast<const EnumBox*>(object.state.get());
  if (!box || !of_type(object, type)) return false;
  *out = box->value;
  return true;
}

}  // namespace

int32_t btp_type_of(const TypeInfo& type, uint64_t* out) {
  Call call(type.bridge_class, "btp_TypeOf", {});
  if (call.scripted() || call.null_argument(out, "type")) return 0;
  *out = new_handle(type_object(intern(type.full_name)));
  return 1;
}

int32_t btp_cast_to(const TypeInfo& type, const InteropArg* ref, uint64_t* out) {
  Call call(type.bridge_class, "btp_CastTo", {arg_record("obj", ref)});
  if (call.scripted()) return -1;
  if (call.null_argument(out, "result")) return -1;
  *out = 0;
  bool bad;
  ObjectPtr obj = record_object(call, ref, &bad);
  if (bad) return -1;
  if (!obj) return 1;  // null casts to null
  if (!of_type(*obj, type)) return 0;
  *out = new_handle(obj);
  return 1;
}

int32_t btp_cast_as(const TypeInfo& type, uint64_t h, uint64_t* out) {
  Call call(type.bridge_class, "btp_CastAs", {arg_handle("obj", h)});
  if (call.scripted()) return -1;
  if (call.null_argument(out, "result")) return -1;
  *out = 0;
  ObjectPtr obj = call.object(h);
  if (!obj) return -1;
  if (!of_type(*obj, type)) return 0;
  *out = new_handle(obj);
  return 1;
}

int32_t btp_cast_as_ref(const TypeInfo& type, const InteropArg* ref, uint64_t* out) {
  Call call(type.bridge_class, "btp_CastAs", {arg_record("obj", ref)});
  if (call.scripted()) return -1;
  if (call.null_argument(out, "result")) return -1;
  *out = 0;
  bool bad;
  ObjectPtr obj = record_object(call, ref, &bad);
  if (bad) return -1;
  if (!obj || !of_type(*obj, type)) return 0;
  *out = new_handle(obj);
  return 1;
}

int32_t btp_reinterpret_obj(const TypeInfo& type, uint64_t h, uint64_t* out) {
  Call call(type.bridge_class, "btp_ReInterpretObj", {arg_handle("obj", h)});
  if (call.scripted() || call.null_argument(out, "result")) return 0;
  *out = 0;
  if (h == 0) return 1;
  ObjectPtr obj = call.object(h);
  if (!obj) return 0;
  if (!of_type(*obj, type)) {
    raise_invalid_cast(call, *obj, type);
    return 0;
  }
  *out = new_handle(obj);
  return 1;
}

int32_t btp_is_assignable(const TypeInfo& type, uint64_t h) {
  Call call(type.bridge_class, "btp_IsAssignable", {arg_handle("obj", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = call.object(h);
  return obj && of_type(*obj, type) ? 1 : 0;
}

int32_t btp_is_assignable_ref(const TypeInfo& type, const InteropArg* ref) {
  Call call(type.bridge_class, "btp_IsAssignable", {arg_record("obj", ref)});
  if (call.scripted()) return 0;
  bool bad;
  ObjectPtr obj = record_object(call, ref, &bad);
  return obj && of_type(*obj, type) ? 1 : 0;
}

int32_t btp_enum_cast_to(const TypeInfo& type, const InteropArg* ref, int32_t* out) {
  Call call(type.bridge_class, "btp_CastTo", {arg_record("obj", ref)});
  if (call.scripted()) return -1;
  if (call.null_argument(out, "result")) return -1;
  *out = 0;
  bool bad;
  ObjectPtr obj = record_object(call, ref, &bad);
  if (bad) return -1;
  return obj && enum_value(*obj, type, out) ? 1 : 0;
}

int32_t btp_enum_cast_as(const TypeInfo& type, uint64_t h, int32_t* out) {
  Call call(type.bridge_class, "btp_CastAs", {arg_handle("obj", h)});
  if (call.scripted()) return -1;
  if (call.null_argument(out, "result")) return -1;
  *out = 0;
  ObjectPtr obj = call.object(h);
  if (!obj) return -1;
  return enum_value(*obj, type, out) ? 1 : 0;
}

int32_t btp_enum_reinterpret_obj(const TypeInfo& type, uint64_t h, int32_t* out) {
  Call call(type.bridge_class, "btp_ReInterpretObj", {arg_handle("obj", h)});
  if (call.scripted() || call.null_argument(out, "result")) return 0;
  *out = 0;
  ObjectPtr obj = call.object(h);
  if (!obj) return 0;
  if (!enum_value(*obj, type, out)) {
    raise_invalid_cast(call, *obj, type);
    return 0;
  }
  return 1;
}

int32_t btp_as_uni_enum(const TypeInfo& type, int32_t value, uint64_t* out) {
  Call call(type.bridge_class, "btp_AsUniEnum", {arg_int("value", value)});
  if (call.scripted() || call.null_argument(out, "result")) return 0;
  ObjectPtr box = make_object(type.full_name, true);
  box->state = std::make_unique<EnumBox>(value);
  *out = new_handle(box);
  return 1;
}

int32_t btp_get_type(const TypeInfo& type, int32_t value, uint64_t* out) {
  Call call(type.bridge_class, "btp_GetType", {arg_int("value", value)});
  if (call.scripted() || call.null_argument(out, "type")) return 0;
  *out = new_handle(type_object(intern(type.full_name)));
  return 1;
}

int32_t btp_array_type_of(const char* class_name, const char* array_type, uint64_t* out) {
  Call call(class_name, "btp_TypeOf", {});
  if (call.scripted() || call.null_argument(out, "type")) return 0;
  *out = new_handle(type_object(intern(array_type)));
  return 1;
}

int32_t btp_array_is_assignable(const char* class_name, const char* array_type, uint64_t h) {
  Call call(class_name, "btp_IsAssignable", {arg_handle("obj", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = call.object(h);
  return obj && is_of_type(obj->type_name, array_type) ? 1 : 0;
}

}  // namespace refhost::lib
