#include "bridge_hosts.h"

#include "clr_host.h"
#include "fork_guard.h"

namespace {

constexpr const char* kExchangeHostClass = "Varnox.Bindrel.Interop.ExchangeHost";
constexpr const char* kObjectHostClass = "Varnox.Bindrel.Interop.ObjectHost";

struct MemberBinding {
  int slot;
  const char* member;
};

// SetPyUnraisableStrBuilderCallback (slot 6) is bound before
// SetPyStrBuilderCallback (slot 5); FreeInstance is bound twice, once for
// object handles and once for value handles.
const MemberBinding kExchangeHostMembers[] = {
    {ExchangeHost::kGetTypeName, "GetTypeName"},
    {ExchangeHost::kSetExceptionCallback, "SetExceptionCallback"},
    {ExchangeHost::kSetCatchAndClearErrorCallback, "SetCatchAndClearErrorCallback"},
    {ExchangeHost::kSetU16StrBuilderCallback, "SetU16StrBuilderCallback"},
    {ExchangeHost::kSetPyUnraisableStrBuilderCallback, "SetPyUnraisableStrBuilderCallback"},
    {ExchangeHost::kSetPyStrBuilderCallback, "SetPyStrBuilderCallback"},
    {ExchangeHost::kSetPyBytesBuilderCallback, "SetPyBytesBuilderCallback"},
    {ExchangeHost::kSetPyObjApiCallbacks, "SetPyObjApiCallbacks"},
    {ExchangeHost::kSetPyStaticCallbacks, "SetPyStaticCallbacks"},
    {ExchangeHost::kSetPyGenericCallbacks, "SetPyGenericCallbacks"},
    {ExchangeHost::kFreePendingArgs, "FreePendingArgs"},
    {ExchangeHost::kFreeInstance, "FreeInstance"},
    {ExchangeHost::kFreeStcInstance, "FreeInstance"},
    {ExchangeHost::kInitServices, "InitServices"},
    {ExchangeHost::kBoxStcTarget, "BoxStcTarget"},
};

const MemberBinding kObjectHostMembers[] = {
    {ObjectHost::kToStringOfObj, "ToStringOfObj"}, {ObjectHost::kToStringOfStc, "ToStringOfStc"},
    {ObjectHost::kGetHashOfObj, "GetHashOfObj"},   {ObjectHost::kGetHashOfStc, "GetHashOfStc"},
    {ObjectHost::kIsEqualsOfObj, "IsEqualsOfObj"}, {ObjectHost::kIsEqualsOfStc, "IsEqualsOfStc"},
    {ObjectHost::kIsTypeOf, "IsTypeOf"},           {ObjectHost::kGetTypeName, "GetTypeName"},
    {ObjectHost::kGetObjType, "GetObjType"},       {ObjectHost::kGetStcType, "GetStcType"},
    {ObjectHost::kDispose, "Dispose"},
};

// Binds the members in order into `slots`; at the first failure stores the
// binding text and returns false (later slots keep what they held).
template <std::size_t N>
bool bind_members(const char* assembly, const char* class_name, const MemberBinding (&members)[N], void** slots,
                  std::string* error) {
  clr_host::ClrHost& host = clr_host::get_clr_host();
  for (const MemberBinding& binding : members) {
    if (!clr_host::bind_delegate(host, assembly, class_name, binding.member, &slots[binding.slot], *error)) return false;
  }
  return true;
}

// The exchange host's members, read on every release of a handle: a plain
// object of this unit (zero slots and an empty text before it is bound), so
// that reading a slot passes no guard of a first use.
ExchangeHost g_exchange_host;

template <typename Fn>
Fn exchange_slot(ExchangeHost::Slot slot) {
  return reinterpret_cast<Fn>(g_exchange_host.slots[slot]);
}

template <typename Fn>
Fn object_slot(ObjectHost::Slot slot) {
  return reinterpret_cast<Fn>(get_object_host().slots[slot]);
}

}  // namespace

ExchangeHost& get_exchange_host() { return g_exchange_host; }

bool exchange_host_bind(ExchangeHost& host, const char* assembly_name) {
  host.assembly_name = assembly_name;
  return bind_members(assembly_name, kExchangeHostClass, kExchangeHostMembers, host.slots, &host.last_error);
}

const char* exchange_host_assembly_name(const ExchangeHost& host) { return host.assembly_name; }
const std::string& exchange_host_last_error(const ExchangeHost& host) { return host.last_error; }

ObjectHost& get_object_host() {
  static ObjectHost host = [] {
    ObjectHost bound;
    bound.assembly_name = exchange_host_assembly_name(get_exchange_host());
    bound.failed = !bind_members(bound.assembly_name, kObjectHostClass, kObjectHostMembers, bound.slots,
                                 &bound.error_text);
    return bound;
  }();
  return host;
}

bool object_host_failed(const ObjectHost& host) { return host.failed; }
const std::string& object_host_last_error(const ObjectHost& host) { return host.error_text; }

void* exchange_host_get_type_name(uint64_t handle) {
  return exchange_slot<void* (*)(uint64_t)>(ExchangeHost::kGetTypeName)(handle);
}
// In a forked child a handle names an object of the parent's runtime: it is
// dropped, never given back.
void exchange_host_free_instance(uint64_t handle) {
  if (clr_host::in_forked_child()) return;
  exchange_slot<void (*)(uint64_t)>(ExchangeHost::kFreeInstance)(handle);
}
void exchange_host_free_stc_instance(uint64_t handle) {
  if (clr_host::in_forked_child()) return;
  exchange_slot<void (*)(uint64_t)>(ExchangeHost::kFreeStcInstance)(handle);
}
uint64_t exchange_host_box_stc_target(uint64_t value_handle) {
  return exchange_slot<uint64_t (*)(uint64_t)>(ExchangeHost::kBoxStcTarget)(value_handle);
}
int32_t exchange_host_init_services() { return exchange_slot<int32_t (*)()>(ExchangeHost::kInitServices)(); }
int32_t exchange_host_set_callback(ExchangeHost::Slot setter, const void* callback) {
  return exchange_slot<int32_t (*)(const void*)>(setter)(callback);
}

int32_t object_host_to_string_of_obj(uint64_t handle, void** out_str) {
  return object_slot<int32_t (*)(uint64_t, void**)>(ObjectHost::kToStringOfObj)(handle, out_str);
}
int32_t object_host_to_string_of_stc(uint64_t handle, void** out_str) {
  return object_slot<int32_t (*)(uint64_t, void**)>(ObjectHost::kToStringOfStc)(handle, out_str);
}
int32_t object_host_get_hash_of_obj(uint64_t handle) {
  return object_slot<int32_t (*)(uint64_t)>(ObjectHost::kGetHashOfObj)(handle);
}
int32_t object_host_get_hash_of_stc(uint64_t handle) {
  return object_slot<int32_t (*)(uint64_t)>(ObjectHost::kGetHashOfStc)(handle);
}
uint8_t object_host_is_equals_of_obj(uint64_t handle, const InteropArg* other) {
  return object_slot<uint8_t (*)(uint64_t, const InteropArg*)>(ObjectHost::kIsEqualsOfObj)(handle, other);
}
uint8_t object_host_is_equals_of_stc(uint64_t handle, const InteropArg* other) {
  return object_slot<uint8_t (*)(uint64_t, const InteropArg*)>(ObjectHost::kIsEqualsOfStc)(handle, other);
}
int32_t object_host_get_obj_type(uint64_t handle, uint64_t* out_type) {
  return object_slot<int32_t (*)(uint64_t, uint64_t*)>(ObjectHost::kGetObjType)(handle, out_type);
}
int32_t object_host_get_stc_type(uint64_t handle, uint64_t* out_type) {
  return object_slot<int32_t (*)(uint64_t, uint64_t*)>(ObjectHost::kGetStcType)(handle, out_type);
}
void object_host_dispose(uint64_t handle) { object_slot<void (*)(uint64_t)>(ObjectHost::kDispose)(handle); }
