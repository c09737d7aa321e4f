#include "native_string.h"

#include <new>

void* build_u16_string(const char16_t* units, int32_t count) {
  if (count < 0 || (!units && count > 0)) return nullptr;
  // No exception may leave a callback that .NET called: a failed allocation
  // is the null result.
  try {
    return new NativeU16String(units, units + count);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void free_u16_string(void* native) { delete static_cast<NativeU16String*>(native); }
