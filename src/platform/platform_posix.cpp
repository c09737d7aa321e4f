// POSIX implementation of the platform layer.
#include "platform.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr char16_t kSeparator = u'/';

std::string narrow_path(const std::u16string& path) {
  std::string out;
  if (!to_utf8(path, &out)) return std::string();
  return out;
}

// Removes "." components and folds ".." into the preceding component, keeping a
// leading root and a trailing separator as they were.
std::u16string canonicalize(const std::u16string& path) {
  const bool rooted = !path.empty() && path.front() == kSeparator;
  const bool trailing = path.size() > 1 && path.back() == kSeparator;
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(kSeparator, start);
    if (end == std::u16string::npos) end = path.size();
    std::u16string part = path.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty() && parts.back() != u"..") {
        parts.pop_back();
      } else if (!rooted) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::u16string out = rooted ? std::u16string(1, kSeparator) : std::u16string();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += kSeparator;
    out += parts[i];
  }
  if (trailing && !parts.empty()) out += kSeparator;
  return out;
}

struct LoadedSearch {
  std::string file_name;
  std::string found_path;
};

int match_loaded(struct dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<LoadedSearch*>(data);
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  const char* name = info->dlpi_name;
  const char* slash = std::strrchr(name, '/');
  const char* base = slash ? slash + 1 : name;
  if (search->file_name == base) {
    search->found_path = name;
    return 1;
  }
  return 0;
}

}  // namespace

std::size_t max_path_units() { return PATH_MAX; }

LibraryHandle load_library(const std::u16string& path) {
  const std::string native = narrow_path(path);
  if (native.empty()) return nullptr;
  return dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
}

LibraryHandle find_loaded_library(const std::u16string& file_name) {
  LoadedSearch search;
  if (!to_utf8(file_name, &search.file_name) || search.file_name.empty()) return nullptr;
  if (dl_iterate_phdr(match_loaded, &search) == 0) return nullptr;
  // RTLD_NOLOAD takes a counted reference without loading anything new.
  return dlopen(search.found_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

void free_library(LibraryHandle handle) {
  if (handle) dlclose(handle);
}

void* find_symbol(LibraryHandle handle, const char* name) {
  if (!handle) return nullptr;
  return dlsym(handle, name);
}

std::u16string executable_path() {
  std::string buffer(max_path_units(), '\0');
  const ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
  if (n <= 0) return std::u16string();
  buffer.resize(static_cast<std::size_t>(n));
  std::u16string path = from_utf8(buffer);
  // Like a fixed-size module-name buffer: a longer path is cut to fit.
  if (path.size() > max_path_units() - 1) path.resize(max_path_units() - 1);
  return path;
}

bool get_env_var(const std::u16string& name, std::u16string* value) {
  std::string native;
  if (!to_utf8(name, &native)) return false;
  const char* raw = std::getenv(native.c_str());
  if (!raw || !*raw) return false;
  *value = from_utf8(raw);
  return true;
}

std::vector<DirEntry> list_directory(const std::u16string& pattern) {
  std::vector<DirEntry> entries;
  std::u16string dir;
  if (pattern == u"*") {
    dir = u".";
  } else if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u"/*") == 0) {
    dir = pattern.substr(0, pattern.size() - 1);
  } else {
    return entries;
  }
  const std::string native = narrow_path(dir);
  if (native.empty()) return entries;
  DIR* handle = opendir(native.c_str());
  if (!handle) return entries;
  while (struct dirent* entry = readdir(handle)) {
    struct stat info;
    const std::string full = native + (native.back() == '/' ? "" : "/") + entry->d_name;
    const bool is_dir = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entries.push_back(DirEntry{from_utf8(entry->d_name), is_dir});
  }
  closedir(handle);
  return entries;
}

bool path_exists(const std::u16string& path) {
  const std::string native = narrow_path(path);
  struct stat info;
  return !native.empty() && stat(native.c_str(), &info) == 0;
}

bool path_append(std::u16string* path, const std::u16string& component) {
  const std::size_t limit = max_path_units();
  std::u16string base = path->size() > limit ? path->substr(0, limit) : *path;
  std::size_t skip = 0;
  while (skip < component.size() && component[skip] == kSeparator) ++skip;
  std::u16string joined = base;
  if (!joined.empty() && joined.back() != kSeparator && skip < component.size()) joined += kSeparator;
  joined.append(component, skip, std::u16string::npos);
  std::u16string result = canonicalize(joined);
  if (result.size() + 1 > limit) return false;
  *path = result;
  return true;
}

std::u16string path_dirname(const std::u16string& path) {
  const std::size_t slash = path.rfind(kSeparator);
  if (slash == std::u16string::npos) return path;
  return path.substr(0, slash + 1);
}

void append_utf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool to_utf8(const std::u16string& in, std::string* out) {
  std::string result;
  result.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    uint32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    append_utf8(&result, cp);
  }
  *out = std::move(result);
  return true;
}

std::u16string from_utf8(const std::string& in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    std::size_t extra;
    if (c < 0x80) {
      cp = c; extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F; extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F; extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07; extra = 3;
    } else {
      out += u'\uFFFD'; ++i; continue;
    }
    if (i + extra >= in.size()) {  // truncated sequence
      out += u'\uFFFD'; break;
    }
    bool ok = true;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out += u'\uFFFD'; ++i; continue; }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::uintptr_t thread_stack_low() {
  // glibc reads the main thread's bounds from its mapping and the stack
  // limit, and a created thread's from the block it was given.
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* low = nullptr;
  std::size_t size = 0;
  const bool read = pthread_attr_getstack(&attributes, &low, &size) == 0 && size > 0;
  pthread_attr_destroy(&attributes);
  return read ? reinterpret_cast<std::uintptr_t>(low) : 0;
}

}  // namespace platform
