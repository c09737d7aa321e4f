#include "type_registry.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "bridge_hosts.h"
#include "error_bridge.h"
#include "native_string.h"

struct TypeRegistry {
  // Written only during the import, before any lookup: read without a lock.
  std::unordered_map<std::u16string, PyTypeObject*> names;
  // Successful lookups by type key, for handles .NET asks the module to wrap.
  std::mutex by_key_mutex;
  std::unordered_map<uint64_t, PyTypeObject*> by_key;
  // Every lookup by type key (null: no registered type), for returned references.
  std::mutex returned_mutex;
  std::unordered_map<uint64_t, PyTypeObject*> returned;
};

namespace {

// Asks .NET for the runtime type name of the handle and looks it up; null
// when .NET gives no name or the name is not registered.
PyTypeObject* lookup_runtime_type(TypeRegistry& registry, uint64_t handle) {
  void* native = exchange_host_get_type_name(handle);
  if (!native) return nullptr;
  PyTypeObject* type = nullptr;
  auto found = registry.names.find(*static_cast<NativeU16String*>(native));
  if (found != registry.names.end()) type = found->second;
  free_u16_string(native);
  return type;
}

}  // namespace

TypeRegistry& get_type_registry() {
  static TypeRegistry registry;
  return registry;
}

void register_net_type(TypeRegistry& registry, const char16_t* net_full_name, PyTypeObject* type) {
  if (!net_full_name) return;
  registry.names[std::u16string(net_full_name)] = type;
}

bool lookup_net_type(TypeRegistry& registry, const char16_t* net_full_name, PyTypeObject** type) {
  if (!net_full_name) return false;
  auto found = registry.names.find(std::u16string(net_full_name));
  if (found == registry.names.end()) return false;
  *type = found->second;
  return true;
}

PyTypeObject* find_type_by_key(uint64_t handle, uint64_t type_key) {
  TypeRegistry& registry = get_type_registry();
  {
    std::lock_guard<std::mutex> lock(registry.by_key_mutex);
    auto cached = registry.by_key.find(type_key);
    if (cached != registry.by_key.end()) return cached->second;
  }
  PyTypeObject* type = lookup_runtime_type(registry, handle);
  if (!type) return nullptr;  // not cached: the next call asks .NET again
  std::lock_guard<std::mutex> lock(registry.by_key_mutex);
  registry.by_key[type_key] = type;
  return type;
}

PyTypeObject* find_returned_type(const ReturnedRef& ref) {
  TypeRegistry& registry = get_type_registry();
  {
    std::lock_guard<std::mutex> lock(registry.returned_mutex);
    auto cached = registry.returned.find(ref.type_key);
    if (cached != registry.returned.end()) return cached->second;
  }
  PyTypeObject* type = lookup_runtime_type(registry, ref.handle);
  // A failure caused by a .NET exception is not a fact about the type.
  if (!type && PyErr_Occurred()) return nullptr;
  std::lock_guard<std::mutex> lock(registry.returned_mutex);
  registry.returned[ref.type_key] = type;
  return type;
}
