#include "dynamic_library.h"

#include <stdexcept>

#include "host_trace.h"

namespace clr_host {

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    release();
    handle = other.handle;
    loaded_by_this_module = other.loaded_by_this_module;
    other.handle = nullptr;
  }
  return *this;
}

void DynamicLibrary::release() {
  if (handle && owns) platform::free_library(handle);
  handle = nullptr;
}

bool try_load(const std::u16string& full_path, const std::u16string& file_name, DynamicLibrary* library) {
  host_trace("Try get module...");
  if (platform::LibraryHandle existing = platform::find_loaded_library(file_name)) {
    library->handle = existing;
    host_trace("Using existed module...");
    return true;
  }
  host_trace("No existed module...");
  if (platform::LibraryHandle loaded = platform::load_library(full_path)) {
    library->handle = loaded;
    library->loaded_by_this_module = true;
    return true;
  }
  host_trace("No module...");
  host_trace("No: '%s'", full_path.c_str());
  return false;
}

void* get_symbol(const DynamicLibrary& library, const char* name) {
  if (!library.handle) throw std::logic_error("Library was not opened!");
  void* address = platform::find_symbol(library.handle, name);
  if (!address) throw std::runtime_error(std::string("No such symbol: ") + name);
  return address;
}

}  // namespace clr_host
