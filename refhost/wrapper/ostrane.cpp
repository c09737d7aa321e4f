// varnox.embed.ostrane.dll: the CoreCLR wrapper library. A client of the
// CoreCLR hosting API (coreclrhost.h): it opens the runtime library at the
// path it is given, resolves the three hosting functions and forwards to
// them, adding what the runtime needs on this platform:
//   - TRUSTED_PLATFORM_ASSEMBLIES, when given empty, lists the framework
//     assemblies of the runtime's own directory (every managed image *.dll
//     there);
//   - the path lists APP_PATHS, APP_NI_PATHS and NATIVE_DLL_SEARCH_DIRECTORIES
//     arrive joined with ';' (the host's separator) and reach the runtime
//     joined with ':' (the runtime's separator here).
//
// Test controls:
//   VARNOX_REFHOST_FAIL_LOAD            non-empty: ostrane_load fails without loading anything.
//   VARNOX_REFHOST_INITIALIZE_RESULT    decimal or 0x-hex; when non-zero,
//       ostrane_initialize records its arguments and answers that code
//       without starting the runtime.
//   VARNOX_REFHOST_HIDDEN_MEMBERS       "Full.Class.Name.Member[=code];...",
//       read at ostrane_initialize; the class is everything before the last
//       '.'. A hidden member is asked of the runtime under a name no type
//       has, so the runtime itself answers that the method is missing; with
//       a code (decimal, possibly negative, or 0x-hex; malformed or 0 means
//       none) the wrapper answers that code instead. The slot is left alone.
//   refhost_wrapper_*                   what ostrane_initialize was given and
//       what it passed on (see the exports at the end).

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

using Properties = std::vector<std::pair<std::string, std::string>>;

struct Runtime {
  std::mutex mutex;
  void* library = nullptr;  // never closed: the runtime cannot be unloaded
  std::string directory;    // of the runtime library, as given
  coreclr_initialize_ptr initialize = nullptr;
  coreclr_create_delegate_ptr create_delegate = nullptr;
  coreclr_shutdown_ptr shutdown = nullptr;
  void* host_handle = nullptr;
  unsigned int domain_id = 0;
  bool domain_up = false;
  std::map<std::string, int32_t> hidden;  // "Class.Member" -> code (0: the runtime answers)
  // What the last ostrane_initialize was given, and what the runtime got.
  std::string exe_path;
  std::string domain_name;
  Properties given;
  Properties passed;
  int32_t initialize_calls = 0;
  int32_t shutdown_calls = 0;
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

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// A 32-bit code written in decimal (possibly negative) or as 0x-hex.
bool parse_code(const std::string& text, int32_t* out) {
  std::string s = trim(text);
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long value;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    unsigned long long u = std::strtoull(s.c_str() + 2, &end, 16);
    if (u > 0xFFFFFFFFull) return false;
    value = static_cast<long long>(u);
  } else {
    value = std::strtoll(s.c_str(), &end, 10);
  }
  if (errno != 0 || end == s.c_str() || *end != '\0') return false;
  if (value < -2147483648LL || value > 0xFFFFFFFFLL) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(value));
  return true;
}

std::map<std::string, int32_t> parse_hidden(const char* text) {
  std::map<std::string, int32_t> hidden;
  if (!text) return hidden;
  for (const std::string& raw : split(text, ';')) {
    std::string entry = trim(raw);
    int32_t code = 0;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) {
      int32_t parsed;
      if (parse_code(entry.substr(eq + 1), &parsed)) code = parsed;
      entry = trim(entry.substr(0, eq));
    }
    std::size_t dot = entry.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == entry.size()) continue;
    hidden[entry] = code;
  }
  return hidden;
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the file is a managed image (a PE file: "MZ"); the runtime
// directory also holds native libraries named *.dll.
bool is_managed_image(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[2] = {0, 0};
  ssize_t got = read(fd, magic, sizeof magic);
  close(fd);
  return got == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

// The framework assemblies of the runtime directory, ':'-joined, in name
// order (so the list is the same on every run).
std::string trusted_platform_assemblies(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0 &&
          is_managed_image(directory + "/" + name))
        names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ':';
    list += directory + "/" + name;
  }
  return list;
}

bool is_path_list(const std::string& key) {
  return key == "APP_PATHS" || key == "APP_NI_PATHS" || key == "NATIVE_DLL_SEARCH_DIRECTORIES";
}

// The properties as the runtime takes them on this platform.
Properties runtime_properties(const Properties& given, const std::string& runtime_dir) {
  Properties passed;
  bool has_tpa = false;
  for (const auto& [key, value] : given) {
    std::string v = value;
    if (key == "TRUSTED_PLATFORM_ASSEMBLIES") {
      has_tpa = true;
      if (v.empty()) v = trusted_platform_assemblies(runtime_dir);
    } else if (is_path_list(key)) {
      std::replace(v.begin(), v.end(), ';', ':');
    }
    passed.emplace_back(key, std::move(v));
  }
  if (!has_tpa) passed.emplace_back("TRUSTED_PLATFORM_ASSEMBLIES", trusted_platform_assemblies(runtime_dir));
  return passed;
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
  rt.directory = directory_of(path);
  rt.initialize = initialize;
  rt.create_delegate = create_delegate;
  rt.shutdown = shutdown;
  return 1;
}

OSTRANE_EXPORT int32_t ostrane_initialize(const char* exe_path_utf8, const char* domain_name,
                                          int32_t property_count, const char** keys,
                                          const char** values) {
  Runtime& rt = runtime();
  std::unique_lock<std::mutex> lock(rt.mutex);
  ++rt.initialize_calls;
  rt.exe_path = exe_path_utf8 ? exe_path_utf8 : "";
  rt.domain_name = domain_name ? domain_name : "";
  rt.given.clear();
  rt.passed.clear();
  if (property_count > 0 && keys && values) {
    for (int32_t i = 0; i < property_count; ++i)
      rt.given.emplace_back(keys[i] ? keys[i] : "", values[i] ? values[i] : "");
  }
  if (!rt.initialize) return refhost::hr::kFail;
  int32_t forced = 0;
  const char* forced_text = std::getenv("VARNOX_REFHOST_INITIALIZE_RESULT");
  if (forced_text && parse_code(forced_text, &forced) && forced != 0) return forced;
  if (rt.domain_up) return refhost::hr::kHostInvalidOperation;  // one domain per process
  if (property_count < 0 || (property_count > 0 && (!keys || !values))) return refhost::hr::kInvalidArg;

  rt.passed = runtime_properties(rt.given, rt.directory);
  std::vector<const char*> passed_keys, passed_values;
  for (const auto& [key, value] : rt.passed) {
    passed_keys.push_back(key.c_str());
    passed_values.push_back(value.c_str());
  }
  rt.hidden = parse_hidden(std::getenv("VARNOX_REFHOST_HIDDEN_MEMBERS"));
  coreclr_initialize_ptr initialize = rt.initialize;
  lock.unlock();  // the runtime may call back into this library while it starts

  void* host_handle = nullptr;
  unsigned int domain_id = 0;
  int result = initialize(exe_path_utf8, domain_name, static_cast<int>(passed_keys.size()), passed_keys.data(),
                          passed_values.data(), &host_handle, &domain_id);
  if (result == 0) {
    lock.lock();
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
  std::string asked = method ? method : "";
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.domain_up) return refhost::hr::kUnexpected;
    if (type_name && method) {
      auto hidden = rt.hidden.find(std::string(type_name) + "." + method);
      if (hidden != rt.hidden.end()) {
        if (hidden->second != 0) return hidden->second;
        asked += "$hidden";  // no method has this name: the runtime answers
      }
    }
    create_delegate = rt.create_delegate;
    host_handle = rt.host_handle;
    domain_id = rt.domain_id;
  }
  if (!assembly || !type_name || !method) return refhost::hr::kInvalidArg;
  if (!slot) return refhost::hr::kPointer;
  void* entry = nullptr;
  int result = create_delegate(host_handle, domain_id, assembly, type_name, asked.c_str(), &entry);
  if (result == 0) *slot = entry;
  return result;
}

OSTRANE_EXPORT int32_t ostrane_shutdown(void) {
  Runtime& rt = runtime();
  coreclr_shutdown_ptr shutdown;
  void* host_handle;
  unsigned int domain_id;
  {
    std::lock_guard<std::mutex> lock(rt.mutex);
    if (!rt.domain_up) return refhost::hr::kUnexpected;
    ++rt.shutdown_calls;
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

// Test controls. Strings stay valid until the next ostrane_initialize.

namespace {

const char* property_at(const Properties& properties, int32_t i, bool value) {
  if (i < 0 || static_cast<std::size_t>(i) >= properties.size()) return nullptr;
  return value ? properties[i].second.c_str() : properties[i].first.c_str();
}

}  // namespace

OSTRANE_EXPORT const char* refhost_wrapper_domain_name(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls ? rt.domain_name.c_str() : nullptr;
}

OSTRANE_EXPORT const char* refhost_wrapper_exe_path(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls ? rt.exe_path.c_str() : nullptr;
}

// The properties ostrane_initialize was given (`passed` 0) or handed to the
// runtime (`passed` 1).
OSTRANE_EXPORT int32_t refhost_wrapper_property_count(int32_t passed) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return static_cast<int32_t>((passed ? rt.passed : rt.given).size());
}

OSTRANE_EXPORT const char* refhost_wrapper_property_key(int32_t passed, int32_t i) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return property_at(passed ? rt.passed : rt.given, i, false);
}

OSTRANE_EXPORT const char* refhost_wrapper_property_value(int32_t passed, int32_t i) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return property_at(passed ? rt.passed : rt.given, i, true);
}

OSTRANE_EXPORT int32_t refhost_wrapper_initialize_calls(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls;
}

OSTRANE_EXPORT int32_t refhost_wrapper_shutdown_calls(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.shutdown_calls;
}
