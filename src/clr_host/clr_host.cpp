// Runtime discovery and loading of the wrapper library.
#include "clr_host.h"

#include <algorithm>

#include "fork_guard.h"
#include "host_trace.h"
#include "platform.h"

namespace clr_host {
namespace {

constexpr char16_t kWrapperFileName[] = u"varnox.embed.ostrane.dll";
constexpr char16_t kCoreClrFileName[] = u"coreclr.dll";

std::u16string env_name(const char16_t* stem, const char* suffix) {
  return std::u16string(stem) + u"_" + platform::from_utf8(suffix ? suffix : "");
}

// The pattern that lists a directory's entries; false when it cannot be formed.
bool listing_pattern(const std::u16string& root, std::u16string* pattern) {
  if (root.empty()) {
    *pattern = u"*";
    return true;
  }
  *pattern = root;
  return platform::path_append(pattern, u"*");
}

bool child_path(const std::u16string& root, const std::u16string& name, std::u16string* out) {
  if (root.empty()) {
    *out = name;
    return true;
  }
  return path_join(root, name, out);
}

// A decimal number of at most 32 bits; leading zeros are allowed.
int32_t to_int32(const std::u16string& digits) {
  int64_t value = 0;
  for (char16_t c : digits) {
    value = value * 10 + (c - u'0');
    if (value > INT32_MAX) throw std::out_of_range("stoi argument out of range");
  }
  return static_cast<int32_t>(value);
}

bool all_digits(const std::u16string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

ClrHost& get_clr_host(const char* env_suffix) {
  static ClrHost host;
  if (host.loaded || !env_suffix) return host;
  init_host_tracing();
  note_signals_before_runtime();
  load_wrapper(host, env_suffix);
  if (host.library.loaded_by_this_module) {
    create_default_domain(host);
  } else {
    host.domain_ready = host.is_domain_initialized() != 0;
  }
  watch_forks();
  return host;
}

std::u16string get_executable_path() { return platform::executable_path(); }

bool get_env_var(const std::u16string& name, std::u16string* value) { return platform::get_env_var(name, value); }

bool path_join(const std::u16string& directory, const std::u16string& component, std::u16string* out) {
  std::u16string joined = directory;
  if (!platform::path_append(&joined, component)) return false;
  *out = joined;
  return true;
}

std::u16string join_strings(const std::vector<std::u16string>& items, const std::u16string& separator) {
  std::u16string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

bool parse_runtime_dir_name(const std::u16string& name, VersionPair* version) {
  static const std::u16string prefix = u"netcore";
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::u16string rest = name.substr(prefix.size());
  const std::size_t dot = rest.find(u'.');
  if (dot == std::u16string::npos || rest.find(u'.', dot + 1) != std::u16string::npos) return false;
  const std::u16string major = rest.substr(0, dot);
  const std::u16string minor = rest.substr(dot + 1);
  if (!all_digits(major) || !all_digits(minor)) return false;
  version->major = to_int32(major);
  version->minor = to_int32(minor);
  return true;
}

bool find_newest_runtime_dir(const std::u16string& root, const std::u16string& file_name, std::u16string* found) {
  std::u16string pattern;
  if (!listing_pattern(root, &pattern)) return false;
  std::vector<std::pair<VersionPair, std::u16string>> kept;
  for (const platform::DirEntry& entry : platform::list_directory(pattern)) {
    if (!entry.is_directory || entry.name == u"." || entry.name == u"..") continue;
    VersionPair version;
    if (parse_runtime_dir_name(entry.name, &version)) kept.emplace_back(version, entry.name);
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    std::u16string candidate, target;
    if (!child_path(root, it->second, &candidate) || !path_join(candidate, file_name, &target)) continue;
    if (platform::path_exists(target)) {
      *found = candidate;
      return true;
    }
  }
  return false;
}

void collect_assembly_dirs(const std::u16string& root, std::vector<std::u16string>* dirs) {
  std::u16string pattern;
  if (!listing_pattern(root, &pattern)) return;
  for (const platform::DirEntry& entry : platform::list_directory(pattern)) {
    if (!entry.is_directory || entry.name == u"." || entry.name == u"..") continue;
    std::u16string path;
    if (!child_path(root, entry.name, &path)) continue;
    if (entry.name == u"kelvash") {
      dirs->push_back(path);
    } else {
      dirs->insert(dirs->begin(), path);
    }
  }
}

void load_wrapper(ClrHost& host, const char* env_suffix) {
  host.loaded = false;
  host.initialize = nullptr;
  host.create_delegate = nullptr;
  host.shutdown = nullptr;
  host.is_domain_initialized = nullptr;

  host_trace("Initializing .NET Core host...");
  host.executable_path = get_executable_path();
  const std::u16string default_dir = platform::path_dirname(host.executable_path);

  std::u16string value;
  host.runtime_dir = default_dir;
  if (get_env_var(env_name(u"NETCORE_WRAPPER_NETCORE_DIR", env_suffix), &value)) {
    std::u16string found;
    if (find_newest_runtime_dir(value, kWrapperFileName, &found)) host.runtime_dir = found;
  }
  host_trace("NETCORE_DIR: '%s'", host.runtime_dir.c_str());

  std::vector<std::u16string> dirs;
  if (get_env_var(env_name(u"NETCORE_WRAPPER_ASSEMBLY_DIR", env_suffix), &value)) {
    collect_assembly_dirs(value, &dirs);
  } else {
    dirs.push_back(default_dir);
  }
  if (std::find(dirs.begin(), dirs.end(), host.runtime_dir) == dirs.end()) dirs.push_back(host.runtime_dir);
  host.assembly_dirs = join_strings(dirs, u";");
  host_trace("PRODUCT_ASSEMBLY_DIR: '%s'", host.assembly_dirs.c_str());

  std::u16string full_path;
  if (!path_join(host.runtime_dir, kWrapperFileName, &full_path)) full_path.clear();
  host_trace("Loading: '%s'", full_path.c_str());
  DynamicLibrary library;
  if (!try_load(full_path, kWrapperFileName, &library)) throw std::runtime_error("DynamicLibrary::load");
  host.library = std::move(library);
  host_trace("wrap dll loaded");
  host.library.owns = false;

  auto initialize = reinterpret_cast<OstraneInitializeFn>(get_symbol(host.library, "ostrane_initialize"));
  auto create_delegate = reinterpret_cast<OstraneCreateDelegateFn>(get_symbol(host.library, "ostrane_create_delegate"));
  auto shutdown = reinterpret_cast<OstraneShutdownFn>(get_symbol(host.library, "ostrane_shutdown"));
  auto is_domain_initialized =
      reinterpret_cast<OstraneIsDomainInitializedFn>(get_symbol(host.library, "ostrane_is_domain_initialized"));

  if (host.library.loaded_by_this_module) {
    auto load = reinterpret_cast<OstraneLoadFn>(get_symbol(host.library, "ostrane_load"));
    std::u16string coreclr_path;
    if (!path_join(host.runtime_dir, kCoreClrFileName, &coreclr_path)) coreclr_path.clear();
    host_trace("Loading2: '%s'", coreclr_path.c_str());
    if (load(coreclr_path.c_str()) == 0) throw std::runtime_error("init ostrane");
  }

  host.initialize = initialize;
  host.create_delegate = create_delegate;
  host.shutdown = shutdown;
  host.is_domain_initialized = is_domain_initialized;
  host.loaded = true;
  host_trace(".NET Core host ready.");
}

}  // namespace clr_host
