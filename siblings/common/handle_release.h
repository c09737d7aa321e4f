// Releasing the .NET object handles that sibling objects own.
#pragma once

#include <cstdint>

namespace siblings {

// Releases `handle` through `int32_t refhost_release(uint64_t)` of the library
// with the file name "BdrInterop.Varnox.Tabrix.dll" when that library is already
// loaded in the process; does nothing when it is not, or for handle 0. The
// function is looked up on first need and kept once found (the library is then
// held open). Call with the interpreter lock held.
void release_handle(uint64_t handle);

}  // namespace siblings
