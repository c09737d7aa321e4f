// The application domain: start, delegate creation, binding error text and
// shutdown at process exit.
#include <cstdio>

#include "clr_host.h"
#include "fork_guard.h"
#include "host_trace.h"
#include "platform.h"

namespace clr_host {
namespace {

constexpr const char* kDomainName = "VarnoxCLRHostDomain";

std::string to_hex(uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", value);
  return buffer;
}

}  // namespace

std::string to_utf8_or_throw(const std::u16string& text) {
  std::string out;
  if (!platform::to_utf8(text, &out)) throw std::range_error("bad conversion");
  return out;
}

bool create_default_domain(ClrHost& host) {
  if (host.domain_ready) return false;
  host_trace("Creating default AppDomain...");
  const std::string paths = to_utf8_or_throw(host.assembly_dirs);
  host_trace("APP_PATH: '%hs'", paths.c_str());
  host_trace("APP_NI_PATHS: '%hs'", paths.c_str());
  host_trace("NATIVE_DLL_SEARCH_DIRECTORIES: '%hs'", paths.c_str());

  const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS", "NATIVE_DLL_SEARCH_DIRECTORIES",
                        "AppDomainCompatSwitch"};
  const char* values[] = {"", paths.c_str(), paths.c_str(), paths.c_str(), "UseLatestBehaviorWhenTFMNotSpecified"};
  constexpr int32_t count = static_cast<int32_t>(sizeof keys / sizeof keys[0]);

  const std::string exe = to_utf8_or_throw(host.executable_path);
  host_trace("HOST_EXE_PATH: '%hs'", exe.c_str());
  const int32_t result = host.initialize(exe.c_str(), kDomainName, count, keys, values);
  if (result != 0) {
    std::string message = "coreclr_initialize failed (0x" + to_hex(static_cast<uint32_t>(result)) + ")";
    message += " [<APP_DOMAIN_NAME>='" + std::string(kDomainName) + "',<HOST_EXE_PATH>='" + exe + "'";
    for (int32_t i = 0; i < count; ++i) message += ",<" + std::string(keys[i]) + ">='" + values[i] + "'";
    message += "]";
    throw CoreClrInitException(message);
  }
  host.domain_ready = true;
  host_trace("Default AppDomain ready.");
  return true;
}

int32_t clr_host_create_delegate(ClrHost& host, const char* assembly, const char* type_name, const char* method,
                                 void** slot) {
  // Before a completed load there is nothing to ask: report it like the
  // runtime reports an unexpected call.
  if (!host.create_delegate) return static_cast<int32_t>(0x8000FFFFu);
  return host.create_delegate(assembly, type_name, method, slot);
}

std::string format_host_init_error(const char* assembly, const char* type_name, const char* method, int32_t code) {
  return std::string("While initializing the host for the '") + type_name + " (Assembly=" + assembly +
         ")' type, an error occurred - Method '" + method + "' not found (error=" + std::to_string(code) + ")";
}

bool bind_delegate(ClrHost& host, const char* assembly, const char* type_name, const char* method, void** slot,
                   std::string& error_text) {
  if (in_forked_child()) {
    error_text = kForkedRuntimeMessage;
    return false;
  }
  if (!assembly) assembly = "";
  const int32_t result = clr_host_create_delegate(host, assembly, type_name, method, slot);
  if (result == 0) return true;
  error_text = format_host_init_error(assembly, type_name, method, result);
  return false;
}

void shutdown_clr_host(ClrHost& host) {
  // A forked child's runtime has none of its threads: its shutdown would wait
  // for them for ever.
  if (in_forked_child()) return;
  if (host.shutdown && host.domain_ready) {
    if (host.library.handle && host.library.loaded_by_this_module) {
      host_trace("Shutdowning .NET Core host...");
      const int32_t result = host.shutdown();
      host_trace(".NET Core host is down: %d", static_cast<int>(result));
    }
    host.domain_ready = false;
  }
  host.library.release();
  host.executable_path.clear();
  host.runtime_dir.clear();
  host.assembly_dirs.clear();
}

ClrHost::~ClrHost() { shutdown_clr_host(*this); }

}  // namespace clr_host
