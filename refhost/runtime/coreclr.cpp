// coreclr.dll: the runtime stand-in. Exports the CoreCLR hosting API
// (coreclr_initialize, coreclr_create_delegate, coreclr_shutdown) with the
// real runtime's signatures and HRESULT results, and a control surface for
// tests (refhost_runtime_*).
//
// An "assembly" is a native library "<assembly name>.dll" found in the
// directories of the APP_PATHS property; it exports
//   int32_t bdr_resolve_member(const char* type_name, const char* member, void** out)
// which answers 0 with the member's entry point, or an HRESULT.
//
// Test control, read at coreclr_initialize:
//   VARNOX_REFHOST_INITIALIZE_RESULT  decimal or 0x-hex; when non-zero,
//       coreclr_initialize records its arguments and returns that code
//       without starting a domain.
//   VARNOX_REFHOST_HIDDEN_MEMBERS     "Full.Class.Name.Member[=code];..."; the
//       class is everything before the last '.'; creating a delegate for a
//       hidden member returns its code (decimal, possibly negative, or
//       0x-hex; missing, malformed or 0: COR_E_MISSINGMETHOD) and leaves the
//       slot alone.

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "refhost/hresult.h"

#define CORECLR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace hr = refhost::hr;

using ResolveMember = int32_t (*)(const char* type_name, const char* member, void** out);

constexpr unsigned int kDefaultDomainId = 1;

struct Runtime {
  std::mutex mutex;
  // What the last coreclr_initialize was given.
  std::string exe_path;
  std::string domain_name;
  std::vector<std::pair<std::string, std::string>> properties;
  int32_t initialize_calls = 0;
  int32_t shutdown_calls = 0;
  // The domain.
  bool started = false;  // a domain was started in this process (only once)
  bool running = false;
  std::vector<std::string> app_paths;
  std::map<std::string, int32_t> hidden;  // "Class.Member" -> code
  std::map<std::string, ResolveMember> assemblies;
  std::string last_error;
};

// Never destroyed: the host's exit handler shuts the domain down after the
// static destructors of libraries loaded later than it have already run.
Runtime& runtime() {
  static Runtime* r = new Runtime;
  return *r;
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
    int32_t code = hr::kMissingMethod;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) {
      int32_t parsed;
      if (parse_code(entry.substr(eq + 1), &parsed) && parsed != 0) code = parsed;
      entry = trim(entry.substr(0, eq));
    }
    std::size_t dot = entry.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == entry.size()) continue;
    hidden[entry] = code;
  }
  return hidden;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Finds and opens "<name>.dll" in the APP_PATHS directories (once per name).
int32_t find_assembly(Runtime& rt, const std::string& name, ResolveMember* out) {
  auto cached = rt.assemblies.find(name);
  if (cached != rt.assemblies.end()) {
    *out = cached->second;
    return hr::kOk;
  }
  if (name.empty() || name.find('/') != std::string::npos) return hr::kFileNotFound;
  for (const std::string& dir : rt.app_paths) {
    std::string path = dir;
    if (path.back() != '/') path.push_back('/');
    path += name + ".dll";
    if (!is_regular_file(path)) continue;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = dlerror();
      rt.last_error = error ? error : path;
      return hr::kBadImageFormat;
    }
    auto resolve = reinterpret_cast<ResolveMember>(dlsym(library, "bdr_resolve_member"));
    if (!resolve) {
      rt.last_error = path + ": no bdr_resolve_member";
      dlclose(library);
      return hr::kBadImageFormat;
    }
    rt.assemblies[name] = resolve;
    *out = resolve;
    return hr::kOk;
  }
  rt.last_error = "assembly not found: " + name;
  return hr::kFileNotFound;
}

}  // namespace

CORECLR_EXPORT int coreclr_initialize(const char* exePath, const char* appDomainFriendlyName,
                                      int propertyCount, const char** propertyKeys,
                                      const char** propertyValues, void** hostHandle,
                                      unsigned int* domainId) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  ++rt.initialize_calls;
  rt.exe_path = exePath ? exePath : "";
  rt.domain_name = appDomainFriendlyName ? appDomainFriendlyName : "";
  rt.properties.clear();
  std::string app_paths;
  if (propertyCount > 0 && propertyKeys && propertyValues) {
    for (int i = 0; i < propertyCount; ++i) {
      std::string key = propertyKeys[i] ? propertyKeys[i] : "";
      std::string value = propertyValues[i] ? propertyValues[i] : "";
      if (key == "APP_PATHS") app_paths = value;
      rt.properties.emplace_back(std::move(key), std::move(value));
    }
  }

  int32_t forced = 0;
  const char* forced_text = std::getenv("VARNOX_REFHOST_INITIALIZE_RESULT");
  if (forced_text && parse_code(forced_text, &forced) && forced != 0) return forced;
  if (!hostHandle || !domainId) return hr::kPointer;
  if (propertyCount < 0 || (propertyCount > 0 && (!propertyKeys || !propertyValues)))
    return hr::kInvalidArg;
  if (rt.started) return hr::kHostInvalidOperation;  // one domain per process

  rt.app_paths.clear();
  for (const std::string& dir : split(app_paths, ';'))
    if (!dir.empty()) rt.app_paths.push_back(dir);
  rt.hidden = parse_hidden(std::getenv("VARNOX_REFHOST_HIDDEN_MEMBERS"));
  rt.started = true;
  rt.running = true;
  *hostHandle = &rt;
  *domainId = kDefaultDomainId;
  return hr::kOk;
}

CORECLR_EXPORT int coreclr_create_delegate(void* hostHandle, unsigned int domainId,
                                           const char* entryPointAssemblyName,
                                           const char* entryPointTypeName,
                                           const char* entryPointMethodName, void** delegate) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  if (hostHandle != &rt || domainId != kDefaultDomainId) return hr::kInvalidArg;
  if (!rt.running) return hr::kHostInvalidOperation;
  if (!entryPointAssemblyName || !entryPointTypeName || !entryPointMethodName)
    return hr::kInvalidArg;
  if (!delegate) return hr::kPointer;

  auto hidden = rt.hidden.find(std::string(entryPointTypeName) + "." + entryPointMethodName);
  if (hidden != rt.hidden.end()) return hidden->second;

  ResolveMember resolve = nullptr;
  int32_t result = find_assembly(rt, entryPointAssemblyName, &resolve);
  if (result != hr::kOk) return result;
  void* entry = nullptr;
  result = resolve(entryPointTypeName, entryPointMethodName, &entry);
  if (result != hr::kOk) return result;
  if (!entry) return hr::kMissingMethod;
  *delegate = entry;
  return hr::kOk;
}

CORECLR_EXPORT int coreclr_shutdown(void* hostHandle, unsigned int domainId) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  ++rt.shutdown_calls;
  if (hostHandle != &rt || domainId != kDefaultDomainId) return hr::kInvalidArg;
  rt.running = false;
  return hr::kOk;
}

// Control surface for tests. Strings stay valid until the next
// coreclr_initialize.

CORECLR_EXPORT const char* refhost_runtime_domain_name(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls ? rt.domain_name.c_str() : nullptr;
}

CORECLR_EXPORT const char* refhost_runtime_exe_path(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls ? rt.exe_path.c_str() : nullptr;
}

CORECLR_EXPORT int32_t refhost_runtime_property_count(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return static_cast<int32_t>(rt.properties.size());
}

CORECLR_EXPORT const char* refhost_runtime_property_key(int32_t i) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  if (i < 0 || static_cast<std::size_t>(i) >= rt.properties.size()) return nullptr;
  return rt.properties[i].first.c_str();
}

CORECLR_EXPORT const char* refhost_runtime_property_value(int32_t i) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  if (i < 0 || static_cast<std::size_t>(i) >= rt.properties.size()) return nullptr;
  return rt.properties[i].second.c_str();
}

CORECLR_EXPORT int32_t refhost_runtime_initialize_calls(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.initialize_calls;
}

CORECLR_EXPORT int32_t refhost_runtime_shutdown_calls(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.shutdown_calls;
}

// Non-zero while a domain runs.
CORECLR_EXPORT int32_t refhost_runtime_domain_running(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.running ? 1 : 0;
}

// Why the last assembly lookup failed (empty when none did).
CORECLR_EXPORT const char* refhost_runtime_last_error(void) {
  Runtime& rt = runtime();
  std::lock_guard<std::mutex> lock(rt.mutex);
  return rt.last_error.c_str();
}
