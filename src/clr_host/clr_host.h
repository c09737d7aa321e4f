// The process-wide runtime host: finds the runtime and assembly directories,
// loads the CoreCLR wrapper library, starts the application domain and hands
// out delegates. Failures are C++ exceptions whose text the bridge start turns
// into a Python TypeError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dynamic_library.h"

namespace clr_host {

using OstraneLoadFn = int32_t (*)(const char16_t* coreclr_path);
using OstraneInitializeFn = int32_t (*)(const char* exe_path, const char* domain_name, int32_t property_count,
                                        const char** keys, const char** values);
using OstraneCreateDelegateFn = int32_t (*)(const char* assembly, const char* type_name, const char* method,
                                            void** slot);
using OstraneShutdownFn = int32_t (*)();
using OstraneIsDomainInitializedFn = int32_t (*)();

struct ClrHost {
  std::u16string executable_path;
  std::u16string runtime_dir;     // NETCORE_DIR in the trace
  std::u16string assembly_dirs;   // PRODUCT_ASSEMBLY_DIR in the trace, joined with ";"
  DynamicLibrary library;
  OstraneInitializeFn initialize = nullptr;
  OstraneCreateDelegateFn create_delegate = nullptr;
  OstraneShutdownFn shutdown = nullptr;
  OstraneIsDomainInitializedFn is_domain_initialized = nullptr;
  bool domain_ready = false;
  bool loaded = false;  // the last load_wrapper completed

  ClrHost() = default;
  ClrHost(const ClrHost&) = delete;
  ClrHost& operator=(const ClrHost&) = delete;
  ~ClrHost();  // shutdown_clr_host
};

// A refused domain start.
class CoreClrInitException : public std::exception {
 public:
  explicit CoreClrInitException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

struct VersionPair {
  int32_t major;
  int32_t minor;
  bool operator<(const VersionPair& other) const {
    return major != other.major ? major < other.major : minor < other.minor;
  }
};

// The process-wide record. With an environment suffix, the first call that
// finds the record not loaded loads the wrapper library and starts the domain
// (throwing on failure); without one it only hands the record back.
ClrHost& get_clr_host(const char* env_suffix = nullptr);

void load_wrapper(ClrHost& host, const char* env_suffix);
bool create_default_domain(ClrHost& host);
void shutdown_clr_host(ClrHost& host);

int32_t clr_host_create_delegate(ClrHost& host, const char* assembly, const char* type_name, const char* method,
                                 void** slot);
std::string format_host_init_error(const char* assembly, const char* type_name, const char* method, int32_t code);
// Binds `method` of `type_name` into *slot: true when bound; otherwise the
// binding text replaces `error_text` and the answer is false. Every delegate
// table binds through here. A null assembly name (the exchange host was never
// bound) is asked for as the empty name, and its failure reported as such.
bool bind_delegate(ClrHost& host, const char* assembly, const char* type_name, const char* method, void** slot,
                   std::string& error_text);
// The same text written into `out` (replacing its content), for loaders that
// keep it in their table; returns `out`.
inline std::string& format_host_init_error(std::string& out, const char* assembly, const char* type_name,
                                           const char* method, int32_t code) {
  out = format_host_init_error(assembly, type_name, method, code);
  return out;
}

// Directory discovery.
bool parse_runtime_dir_name(const std::u16string& name, VersionPair* version);  // throws on 32-bit overflow
bool find_newest_runtime_dir(const std::u16string& root, const std::u16string& file_name, std::u16string* found);
void collect_assembly_dirs(const std::u16string& root, std::vector<std::u16string>* dirs);

// Path and text helpers.
std::u16string get_executable_path();
bool path_join(const std::u16string& directory, const std::u16string& component, std::u16string* out);
std::u16string join_strings(const std::vector<std::u16string>& items, const std::u16string& separator);
bool get_env_var(const std::u16string& name, std::u16string* value);

// UTF-16 to UTF-8; throws "bad conversion" on an unpaired surrogate.
std::string to_utf8_or_throw(const std::u16string& text);

}  // namespace clr_host

// The record and the binding operations under their plain names, as the
// delegate-table loaders outside this namespace call them.
using clr_host::ClrHost;
using clr_host::clr_host_create_delegate;
using clr_host::format_host_init_error;
using clr_host::get_clr_host;
