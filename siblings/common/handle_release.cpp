#include "handle_release.h"

#include "platform.h"

namespace siblings {
namespace {

using ReleaseFn = int32_t (*)(uint64_t);
using IsDomainInitializedFn = int32_t (*)(void);
using CreateDelegateFn = int32_t (*)(const char* assembly, const char* type_name, const char* method, void** slot);

// Written once, under the interpreter lock.
ReleaseFn cached_release = nullptr;

// The reference host's release member, bound like every .NET member through
// the wrapper library once that is loaded and its runtime runs; the library
// handle taken here stays held so that the function stays valid.
ReleaseFn find_release() {
  if (cached_release != nullptr) return cached_release;
  platform::LibraryHandle library = platform::find_loaded_library(u"varnox.embed.ostrane.dll");
  if (library == nullptr) return nullptr;
  auto running = reinterpret_cast<IsDomainInitializedFn>(platform::find_symbol(library, "ostrane_is_domain_initialized"));
  auto create = reinterpret_cast<CreateDelegateFn>(platform::find_symbol(library, "ostrane_create_delegate"));
  void* entry = nullptr;
  if (running == nullptr || create == nullptr || running() == 0 ||
      create("BdrInterop.Varnox.Tabrix", "Varnox.Refhost.Control", "refhost_release", &entry) != 0 ||
      entry == nullptr) {
    platform::free_library(library);
    return nullptr;
  }
  cached_release = reinterpret_cast<ReleaseFn>(entry);
  return cached_release;
}

}  // namespace

void release_handle(uint64_t handle) {
  if (handle == 0) return;
  if (ReleaseFn release = find_release()) release(handle);
}

}  // namespace siblings
