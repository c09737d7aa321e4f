// The native wide strings .NET has the module make (the string builder of
// the single callbacks) and hands back to the code that asked for them.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
// A new native string of the UTF-16 code units; null for a bad count or a
// failed allocation.
void* build_u16_string(const char16_t* units, int32_t count);
}

// A native wide string made by build_u16_string, owned by whoever received it.
using NativeU16String = std::u16string;
void free_u16_string(void* native);
