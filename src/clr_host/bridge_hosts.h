// The two .NET classes that serve every wrapper: ExchangeHost (callback
// hand-over, handle release, type names, boxing) and ObjectHost (text, hash,
// equality, type and dispose of a wrapped object), and the bridge start.
#pragma once

#include <cstdint>
#include <string>

// An argument record: a kind and a 64-bit payload (handle or object pointer).
struct InteropArg {
  int32_t kind;
  uint64_t payload;
};

struct ExchangeHost {
  enum Slot : int {
    kGetTypeName,
    kSetExceptionCallback,
    kSetCatchAndClearErrorCallback,
    kSetU16StrBuilderCallback,
    kSetPyStrBuilderCallback,
    kSetPyUnraisableStrBuilderCallback,
    kSetPyBytesBuilderCallback,
    kSetPyObjApiCallbacks,
    kSetPyStaticCallbacks,
    kSetPyGenericCallbacks,
    kFreePendingArgs,
    kFreeInstance,
    kFreeStcInstance,
    kInitServices,
    kBoxStcTarget,
    kSlotCount
  };
  void* slots[kSlotCount] = {};
  const char* assembly_name = nullptr;  // not owned: the literal handed to the start
  std::string last_error;
};

struct ObjectHost {
  enum Slot : int {
    kToStringOfObj,
    kToStringOfStc,
    kGetHashOfObj,
    kGetHashOfStc,
    kIsEqualsOfObj,
    kIsEqualsOfStc,
    kIsTypeOf,
    kGetTypeName,
    kGetObjType,
    kGetStcType,
    kDispose,
    kSlotCount
  };
  void* slots[kSlotCount] = {};
  const char* assembly_name = nullptr;
  bool failed = false;
  std::string error_text;
};

ExchangeHost& get_exchange_host();
bool exchange_host_bind(ExchangeHost& host, const char* assembly_name);
const char* exchange_host_assembly_name(const ExchangeHost& host);
const std::string& exchange_host_last_error(const ExchangeHost& host);

ObjectHost& get_object_host();
bool object_host_failed(const ObjectHost& host);
const std::string& object_host_last_error(const ObjectHost& host);

// Call adapters. A .NET exception arrives as a pending Python error.
void* exchange_host_get_type_name(uint64_t handle);  // a new native UTF-16 string (std::u16string*)
void exchange_host_free_instance(uint64_t handle);
void exchange_host_free_stc_instance(uint64_t handle);
uint64_t exchange_host_box_stc_target(uint64_t value_handle);
int32_t exchange_host_init_services();
int32_t exchange_host_set_callback(ExchangeHost::Slot setter, const void* callback);

int32_t object_host_to_string_of_obj(uint64_t handle, void** out_str);
int32_t object_host_to_string_of_stc(uint64_t handle, void** out_str);
int32_t object_host_get_hash_of_obj(uint64_t handle);
int32_t object_host_get_hash_of_stc(uint64_t handle);
uint8_t object_host_is_equals_of_obj(uint64_t handle, const InteropArg* other);
uint8_t object_host_is_equals_of_stc(uint64_t handle, const InteropArg* other);
int32_t object_host_get_obj_type(uint64_t handle, uint64_t* out_type);
int32_t object_host_get_stc_type(uint64_t handle, uint64_t* out_type);
void object_host_dispose(uint64_t handle);

// Start-up step 4: 0, or -1 with a TypeError pending.
int start_interop_bridge(const char* assembly_name, const char* env_suffix);
