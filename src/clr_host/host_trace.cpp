#include "host_trace.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform.h"

namespace clr_host {
namespace {

bool g_tracing = false;

// The leading integer of the text as the C runtime reads it: white space, an
// optional sign, decimal digits; 0 when there are none.
long long leading_integer(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < 1000000000000LL) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// UTF-8 of a UTF-16 text for the trace. An unpaired surrogate is written in
// its three-byte form, the form such a unit has in a file name, so that a line
// shows every unit of a path that cannot be converted strictly.
std::string trace_utf8(const char16_t* text) {
  std::string out;
  for (const char16_t* p = text; *p; ++p) {
    uint32_t cp = *p;
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    }
    platform::append_utf8(&out, cp);
  }
  return out;
}

}  // namespace

bool host_tracing_enabled() { return g_tracing; }

void init_host_tracing() {
  if (g_tracing) return;
  std::u16string value;
  if (!platform::get_env_var(u"COREHOST_TRACE", &value)) return;
  std::string narrow;
  if (!platform::to_utf8(value, &narrow)) return;
  if (leading_integer(narrow) > 0) {
    g_tracing = true;
    host_trace("CLR host tracing enabled");
  }
}

void host_trace(const char* format, ...) {
  if (!g_tracing) return;
  std::string line;
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      line += *p;
      continue;
    }
    ++p;
    if (*p == 's') {
      const char16_t* text = va_arg(args, const char16_t*);
      if (text) line += trace_utf8(text);
    } else if (p[0] == 'h' && p[1] == 's') {
      ++p;
      const char* text = va_arg(args, const char*);
      if (text) line += text;
    } else if (*p == 'd') {
      line += std::to_string(va_arg(args, int));
    } else if (*p == '%') {
      line += '%';
    } else if (*p == '\0') {
      break;
    }
  }
  va_end(args);
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace clr_host
