// varnox.embed.ostrane.dll: the CoreCLR wrapper library. A genuine client of
// the CoreCLR hosting API (coreclrhost.h): it opens the runtime library at the
// path it is given, resolves the three hosting functions and forwards to them.
// The same code drives a real runtime.
//
// Test control: VARNOX_REFHOST_FAIL_LOAD set to a non-empty value makes
// ostrane_load fail without loading anything.

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

#include "refhost/hresult.h"
#include "refhost/utf.h"

#define OSTRANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The hosting API, as coreclrhost.h declares it.
using coreclr_initialize_ptr = int (*)(const char* exePath, const char* appDomainFriendlyName,
                                       int propertyCount, const char** propertyKeys,
                                       const char** propertyValues, void** hostHandle,
                                       unsigned int* domainId);
using coreclr_create_delegate_ptr = int (*)(void* hostHandle, unsigned int domainId,
                                            const char* entryPointAssemblyName,
                                            const char* entryPointTypeName,
                                            const char* entryPointMethodName, void** delegate);
using coreclr_shutdown_ptr = int (*)(void* hostHandle, unsigned int domainId);

struct Runtime {
  std::mutex mutex;
  void* library = nullptr;  // never closed: the runtime cannot be unloaded
  coreclr_initialize_ptr initialize = nullptr;
  coreclr_create_delegate_ptr create_delegate = nullptr;
  coreclr_shutdown_ptr shutdown = nullptr;
  void* host_handle = nullptr;
  unsigned int domain_id = 0;
  bool domain_up = false;
};

// Never destroyed: the host's exit handler shuts the domain down after the
// static destructors of libraries loaded later than it have already run.
Runtime& runtime() {
  static Runtime* r = new Runtime;
  return *r;
}

template <typename F>
F resolve(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

}  // namespace

OSTRANE_EXPORT int32_t ostrane_load(const char16_t* coreclr_path) {
  const char* fail = std::getenv("VARNOX_REFHOST_FAIL_LOAD");
  if (fail && *fail) return 0;
  if (!coreclr_path) return 0;
  std::string path;
  if (!refhost::utf16_to_utf8(coreclr_path, &path) || path.empty()) return 0;

  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  if (rt.library) return 1;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return 0;
  auto initialize = resolve<coreclr_initialize_ptr>(library, "coreclr_initialize");
  auto create_delegate = resolve<coreclr_create_delegate_ptr>(library, "coreclr_create_delegate");
  auto shutdown = resolve<coreclr_shutdown_ptr>(library, "coreclr_shutdown");
  if (!initialize || !create_delegate || !shutdown) {
    dlclose(library);
    return 0;
  }
  rt.library = library;
  rt.initialize = initialize;
  rt.create_delegate = create_delegate;
  rt.shutdown = shutdown;
  return 1;
}

OSTRANE_EXPORT int32_t ostrane_initialize(const char* exe_path_utf8, const char* domain_name,
                                          int32_t property_count, const char** keys,
                                          const char** values) {
  Runtime& rt = runtime();
  coreclr_initialize_ptr initialize;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    initialize = rt.initialize;
  }
  if (!initialize) return refhost::hr::kFail;
  void* host_handle = nullptr;
  unsigned int domain_id = 0;
  int result = initialize(exe_path_utf8, domain_name, property_count, keys, values, &host_handle,
                          &domain_id);
  if (result == 0) {
    std::lock_guard<std::mutex> lock(rt.mutex);
    rt.host_handle = host_handle;
    rt.domain_id = domain_id;
    rt.domain_up = true;
  }
  return result;
}

OSTRANE_EXPORT int32_t ostrane_create_delegate(const char* assembly, const char* type_name,
                                               const char* method, void** slot) {
  Runtime& rt = runtime();
  coreclr_create_delegate_ptr create_delegate;
  void* host_handle;
  unsigned int domain_id;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.domain_up) return refhost::hr::kUnexpected;
    create_delegate = rt.create_delegate;
    host_handle = rt.host_handle;
    domain_id = rt.domain_id;
  }
  return create_delegate(host_handle, domain_id, assembly, type_name, method, slot);
}

OSTRANE_EXPORT int32_t ostrane_shutdown(void) {
  Runtime& rt = runtime();
  coreclr_shutdown_ptr shutdown;
  void* host_handle;
  unsigned int domain_id;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.domain_up) return refhost::hr::kUnexpected;
    shutdown = rt.shutdown;
    host_handle = rt.host_handle;
    domain_id = rt.domain_id;
    rt.domain_up = false;
    rt.host_handle = nullptr;
    rt.domain_id = 0;
  }
  return shutdown(host_handle, domain_id);
}

OSTRANE_EXPORT int32_t ostrane_is_domain_initialized(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.domain_up ? 1 : 0;
}
