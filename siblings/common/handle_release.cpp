#include "handle_release.h"

#include "platform.h"

namespace siblings {
namespace {

using ReleaseFn = int32_t (*)(uint64_t);

// Written once, under the interpreter lock.
ReleaseFn cached_release = nullptr;

// The reference host's release export, once its assembly is loaded; the
// library handle taken here stays held so that the function stays valid.
ReleaseFn find_release() {
  if (cached_release != nullptr) return cached_release;
  platform::LibraryHandle library = platform::find_loaded_library(u"BdrInterop.Varnox.Tabrix.dll");
  if (library == nullptr) return nullptr;
  void* symbol = platform::find_symbol(library, "refhost_release");
  if (symbol == nullptr) {
    platform::free_library(library);
    return nullptr;
  }
  cached_release = reinterpret_cast<ReleaseFn>(symbol);
  return cached_release;
}

}  // namespace

void release_handle(uint64_t handle) {
  if (handle == 0) return;
  if (ReleaseFn release = find_release()) release(handle);
}

}  // namespace siblings
