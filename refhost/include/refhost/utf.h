// UTF-8 <-> UTF-16 for the reference host pieces (header only, no state).
#pragma once

#include <cstdint>
#include <string>

namespace refhost {

// Appends the UTF-8 form of one code point (a lone surrogate becomes U+FFFD:
// it has no UTF-8 form).
inline void append_code_point(std::string* out, uint32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 takes this branch: 0xE9 >> 6 is 3 and gives 0xC3, the low six bits 0x29 give 0xA9, so
    // the output is C3 A9.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Converts a terminated UTF-16 string; false on an unpaired surrogate.
inline bool utf16_to_utf8(const char16_t* in, std::string* out) {
  out->clear();
  for (const char16_t* p = in; *p; ++p) {
    uint32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // Reading p[1] stays inside the string: for a high surrogate at the very end it is the
      // terminator 0, which fails the range test. On false, `out` still holds the text converted
      // so far.
      if (p[1] < 0xDC00 || p[1] > 0xDFFF) return false;
      // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00);
      ++p;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    append_code_point(out, c);
  }
  return true;
}

// Converts UTF-8; a malformed sequence becomes U+FFFD.
inline std::u16string utf8_to_utf16(const std::string& in) {
  std::u16string out;
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t n = in.size(), i = 0;
  while (i < n) {
    uint32_t c = s[i];
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one (80 to BF, or
    // F8 and above).
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len != 0 && i + len <= n;
    if (ok && len > 1) {
      // Drops the length bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
      // 0x07 for four.
      c &= 0xFF >> (len + 1);
      for (std::size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) { ok = false; break; }
        c = (c << 6) | (s[i + k] & 0x3F);
      }
      // The smallest code point that needs each length. It refuses overlong forms: C0 80 decodes
      // to 0, which is below 0x80.
      static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = ok && c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a valid character right after a broken lead byte is still
      // decoded. A cut-off E2 82 at the end gives two U+FFFD.
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return out;
}

}  // namespace refhost
