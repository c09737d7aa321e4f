// The handful of operating-system services the runtime host needs, with the
// semantics the host relies on: library loading and lookup of libraries that
// are already loaded, symbols, the executable path, environment variables,
// directory listing, the shell path functions and the bounds of the calling
// thread's stack. Paths are UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Longest path, in UTF-16 units and with its terminator, that a path join may
// produce (the platform's own limit; a longer result names nothing).
std::size_t max_path_units();

// An opaque module handle; null when nothing is loaded.
using LibraryHandle = void*;

// Loads the library at the full path; null on failure.
LibraryHandle load_library(const std::u16string& path);

// Finds a library already loaded in the process whose file name (the last path
// component alone) equals `file_name`, and takes a counted handle to it.
LibraryHandle find_loaded_library(const std::u16string& file_name);

// Drops one count of a handle obtained above.
void free_library(LibraryHandle handle);

// Address of an exported symbol, or null.
void* find_symbol(LibraryHandle handle, const char* name);

// Path of the running executable; empty when it cannot be read.
std::u16string executable_path();

// The variable's value when it is set to a non-empty value.
bool get_env_var(const std::u16string& name, std::u16string* value);

struct DirEntry {
  std::u16string name;
  bool is_directory;
};

// Entries of the directory named by `pattern`, a directory path followed by a
// separator and "*" (or "*" alone for the current directory), in the order the
// file system gives them; "." and ".." are included as the system lists them.
// An unreadable or missing directory gives an empty list.
std::vector<DirEntry> list_directory(const std::u16string& pattern);

// Whether the path names an existing file or directory.
bool path_exists(const std::u16string& path);

// The shell path functions.
// `path_append`: joins with one separator, canonicalizes "." and ".."
// components, and fails (returns false) when the result would not fit the
// path limit.
bool path_append(std::u16string* path, const std::u16string& component);
// The path up to and including its last separator; a path without directory
// part is returned whole.
std::u16string path_dirname(const std::u16string& path);

// UTF-8 <-> UTF-16. `to_utf8` fails on an unpaired surrogate.
bool to_utf8(const std::u16string& in, std::string* out);
// Appends the UTF-8 bytes of one code point; a surrogate takes the
// three-byte form a lone unit has in a Linux file name.
void append_utf8(std::string* out, uint32_t code_point);
std::u16string from_utf8(const std::string& in);

// The lowest address the calling thread's stack may grow down to (the end of
// its usable stack, above any guard page), as the system reports it; 0 when
// the system does not tell. For the main thread it follows from the stack
// limit in force when it is read.
std::uintptr_t thread_stack_low();

}  // namespace platform
