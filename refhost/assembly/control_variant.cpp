// Control exports of the variant codec, for tests reached with ctypes (load
// the library with ctypes.PyDLL: the calls run Python callbacks and must keep
// the interpreter lock). A .NET exception arrives as the pending Python error.

#include <string>

#include "bridge.h"
#include "variant.h"

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

using namespace refhost;

namespace {
constexpr const char* kControlClass = "Refhost.Control";
}  // namespace

// Reads the argument as .NET reads an object parameter and builds the value
// back as .NET builds an object result: a new reference, or null after
// throwing.
REFHOST_EXPORT void* refhost_variant_round_trip(const InteropArg* arg) {
  Call call(kControlClass, "VariantRoundTrip", {arg_record("arg", arg)});
  if (call.null_argument(arg, "arg")) return nullptr;
  Value value;
  if (!decode_variant(call, *arg, &value)) return nullptr;
  return build_python(call, value);
}

// What .NET read from the argument (value_text); valid until the next call
// on this thread; null after throwing.
REFHOST_EXPORT const char* refhost_variant_text(const InteropArg* arg) {
  thread_local std::string text;
  Call call(kControlClass, "VariantText", {arg_record("arg", arg)});
  if (call.null_argument(arg, "arg")) return nullptr;
  Value value;
  if (!decode_variant(call, *arg, &value)) return nullptr;
  text = value_text(value);
  return text.c_str();
}

// Object.Equals of the two values .NET reads from the arguments: 1 or 0;
// -1 after throwing.
REFHOST_EXPORT int32_t refhost_variant_equals(const InteropArg* a, const InteropArg* b) {
  Call call(kControlClass, "VariantEquals", {arg_record("a", a), arg_record("b", b)});
  if (call.null_argument(a, "a") || call.null_argument(b, "b")) return -1;
  Value left, right;
  if (!decode_variant(call, *a, &left) || !decode_variant(call, *b, &right)) return -1;
  return value_equals(left, right) ? 1 : 0;
}
