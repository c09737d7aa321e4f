// A loaded shared library. The host clears `owns` after loading its wrapper
// library so that it is never unloaded, not even at process exit.
#pragma once

#include <string>

#include "platform.h"

namespace clr_host {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  // Releases the target, takes the source's handle and loaded flag (the target
  // keeps its own owns flag) and leaves the source without a handle.
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  ~DynamicLibrary() { release(); }

  // Unloads the library when there is a handle and the record owns it.
  void release();

  bool owns = true;
  platform::LibraryHandle handle = nullptr;
  bool loaded_by_this_module = false;
};

// Finds an already loaded module with the file name, else loads the full path.
bool try_load(const std::u16string& full_path, const std::u16string& file_name, DynamicLibrary* library);

// The export's address; throws "No such symbol: <name>" or
// "Library was not opened!".
void* get_symbol(const DynamicLibrary& library, const char* name);

}  // namespace clr_host
