// Trace output of the runtime host: one line per call on the C runtime's
// standard output, ended by CR LF, only while "COREHOST_TRACE" asked for it.
#pragma once

namespace clr_host {

// Switches tracing on when "COREHOST_TRACE" holds an integer above 0; once on,
// it stays on for the process.
void init_host_tracing();

bool host_tracing_enabled();

// Formats like printf, except that "%s" takes a UTF-16 string
// (const char16_t*) and "%hs" an 8-bit string; "%d" takes an int.
void host_trace(const char* format, ...);

}  // namespace clr_host
