// HRESULT codes that the reference host's runtime pieces answer with. They are
// the runtime's own values, so that a caller reacts to them as it would to the
// real runtime's.
#pragma once

#include <cstdint>

namespace refhost::hr {

constexpr int32_t code(uint32_t bits) { return static_cast<int32_t>(bits); }

constexpr int32_t kOk = 0;
constexpr int32_t kFail = code(0x80004005u);                  // E_FAIL
constexpr int32_t kUnexpected = code(0x8000FFFFu);            // E_UNEXPECTED
constexpr int32_t kPointer = code(0x80004003u);               // E_POINTER
constexpr int32_t kInvalidArg = code(0x80070057u);            // E_INVALIDARG
constexpr int32_t kFileNotFound = code(0x80070002u);          // COR_E_FILENOTFOUND
constexpr int32_t kBadImageFormat = code(0x8007000Bu);        // COR_E_BADIMAGEFORMAT
constexpr int32_t kTypeLoad = code(0x80131522u);              // COR_E_TYPELOAD
constexpr int32_t kMissingMethod = code(0x80131513u);         // COR_E_MISSINGMETHOD
constexpr int32_t kHostInvalidOperation = code(0x80131022u);  // HOST_E_INVALIDOPERATION

}  // namespace refhost::hr
