// Varnox.Bindrel.Interop.ExchangeHost: takes the module's callbacks, releases
// handles, answers type names and boxes values.

#include <atomic>
#include <cstdint>

#include "bridge.h"
#include "model.h"
#include "registry.h"

namespace refhost {
namespace {

constexpr const char* kClass = "Varnox.Bindrel.Interop.ExchangeHost";

void* GetTypeName(uint64_t h) { return type_name_member(kClass, h); }

int32_t set(const char* member, Callback which, const void* pointer) {
  Call call(kClass, member, {arg_pointer("fn", pointer)});
  if (call.scripted()) return 0;
  set_callback(which, pointer);
  return 0;
}

int32_t set_table(const char* member, Callback which, const void* table) {
  Call call(kClass, member, {arg_pointer("table", table)});
  if (call.scripted()) return 0;
  set_callback(which, table);
  return 0;
}

int32_t SetExceptionCallback(void* fn) {
  return set("SetExceptionCallback", Callback::kException, fn);
}
int32_t SetCatchAndClearErrorCallback(void* fn) {
  return set("SetCatchAndClearErrorCallback", Callback::kCatchAndClearError, fn);
}
int32_t SetU16StrBuilderCallback(void* fn) {
  return set("SetU16StrBuilderCallback", Callback::kU16StrBuilder, fn);
}
int32_t SetPyStrBuilderCallback(void* fn) {
  return set("SetPyStrBuilderCallback", Callback::kPyStrBuilder, fn);
}
int32_t SetPyUnraisableStrBuilderCallback(void* fn) {
  return set("SetPyUnraisableStrBuilderCallback", Callback::kPyUnraisableStrBuilder, fn);
}
int32_t SetPyBytesBuilderCallback(void* fn) {
  return set("SetPyBytesBuilderCallback", Callback::kPyBytesBuilder, fn);
}
int32_t SetPyObjApiCallbacks(const void* table) {
  return set_table("SetPyObjApiCallbacks", Callback::kPyObjApi, table);
}
int32_t SetPyStaticCallbacks(const void* table) {
  return set_table("SetPyStaticCallbacks", Callback::kPyStatic, table);
}
int32_t SetPyGenericCallbacks(const void* table) {
  return set_table("SetPyGenericCallbacks", Callback::kPyGeneric, table);
}

void FreePendingArgs(void) {
  Call call(kClass, "FreePendingArgs", {});
  call.scripted();
}

// Bound twice by the module: for object handles and for value handles.
void FreeInstance(uint64_t h) {
  Call call(kClass, "FreeInstance", {arg_handle("h", h)});
  if (call.scripted()) return;
  HandleStatus status = HandleTable::instance().release(h);
  if (status != HandleStatus::kLive) call.raise_bad_handle(h, status);
}

std::atomic<int32_t> init_services_calls{0};

int32_t InitServices(void) {
  Call call(kClass, "InitServices", {});
  if (call.scripted()) return 0;
  ++init_services_calls;
  return 0;
}

uint64_t BoxStcTarget(uint64_t value_handle) {
  Call call(kClass, "BoxStcTarget", {arg_handle("h", value_handle)});
  if (call.scripted()) return 0;
  ObjectPtr value = call.value(value_handle);
  if (!value) return 0;
  return HandleTable::instance().add(copy_value(*value));
}

const ClassRegistration kRegistration{
    kClass,
    {
        {"GetTypeName", entry_point(&GetTypeName)},
        {"SetExceptionCallback", entry_point(&SetExceptionCallback)},
        {"SetCatchAndClearErrorCallback", entry_point(&SetCatchAndClearErrorCallback)},
        {"SetU16StrBuilderCallback", entry_point(&SetU16StrBuilderCallback)},
        {"SetPyStrBuilderCallback", entry_point(&SetPyStrBuilderCallback)},
        {"SetPyUnraisableStrBuilderCallback", entry_point(&SetPyUnraisableStrBuilderCallback)},
        {"SetPyBytesBuilderCallback", entry_point(&SetPyBytesBuilderCallback)},
        {"SetPyObjApiCallbacks", entry_point(&SetPyObjApiCallbacks)},
        {"SetPyStaticCallbacks", entry_point(&SetPyStaticCallbacks)},
        {"SetPyGenericCallbacks", entry_point(&SetPyGenericCallbacks)},
        {"FreePendingArgs", entry_point(&FreePendingArgs)},
        {"FreeInstance", entry_point(&FreeInstance)},
        {"InitServices", entry_point(&InitServices)},
        {"BoxStcTarget", entry_point(&BoxStcTarget)},
    }};

}  // namespace

int32_t exchange_host_init_services_calls() { return init_services_calls; }

}  // namespace refhost
