// Texts of the model: string views as UTF-16, journal renderings of values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bridge.h"

namespace refhost::lib {

// The characters of a string view (1, 2 or 4 bytes each) as UTF-16 units.
std::u16string view_units(const StringView* view);
// UTF-8 of UTF-16 units; an unpaired surrogate becomes U+FFFD.
std::string utf8_of(const std::u16string& units);
// A string view in double quotes, or null.
std::string quoted(const StringView* view);
std::string number_text(double value);
// "Color(0xff102030)", or "Color()" for the empty color.
std::string color_text(const uint8_t* record8);
std::string record_text(const uint8_t* data, std::size_t size);
// An object argument as read through the module's value readers: None, True,
// 5, 1.5, "text", a handle, or the kind's name for the kinds read only during
// the call. False (with the Python error pending) when a reader failed.
bool variant_text(const InteropArg& arg, std::string* out);

}  // namespace refhost::lib
