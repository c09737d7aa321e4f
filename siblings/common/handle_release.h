// Releasing the .NET object handles that sibling objects own.
#pragma once

#include <cstdint>

namespace siblings {

// Releases `handle` through the reference host's `int32_t refhost_release(uint64_t)`
// (Varnox.Refhost.Control of the assembly "BdrInterop.Varnox.Tabrix"), bound
// through the wrapper library "varnox.embed.ostrane.dll" when that is already
// loaded in the process and its runtime runs; does nothing otherwise, or for
// handle 0. The member is bound on first need and kept once found (the
// wrapper library is then held open). Call with the interpreter lock held.
void release_handle(uint64_t handle);

}  // namespace siblings
