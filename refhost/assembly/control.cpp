// The control surface of the interop assembly stand-in, for tests (reached
// with ctypes) and for sibling stand-ins: plain C functions.

#include <cstdint>
#include <string>

#include "bridge.h"
#include "journal.h"
#include "model.h"

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace refhost {
int32_t exchange_host_init_services_calls();
}

using namespace refhost;

// Number of live handles.
REFHOST_EXPORT int64_t refhost_live_handles(void) { return HandleTable::instance().live(); }

// A new handle to a new reference object / value object of the type; 0 for a
// null or empty name.
REFHOST_EXPORT uint64_t refhost_new_object(const char* type_full_name) {
  if (!type_full_name || !*type_full_name) return 0;
  return HandleTable::instance().add(make_object(type_full_name, false));
}

REFHOST_EXPORT uint64_t refhost_new_value(const char* type_full_name) {
  if (!type_full_name || !*type_full_name) return 0;
  return HandleTable::instance().add(make_object(type_full_name, true));
}

// Releases a handle: 0 when released, -1 when it was not a live handle.
REFHOST_EXPORT int32_t refhost_release(uint64_t h) {
  return HandleTable::instance().release(h) == HandleStatus::kLive ? 0 : -1;
}

// The .NET full type name of a live handle's object (valid for the process);
// null when the handle is not live.
REFHOST_EXPORT const char* refhost_handle_type_name(uint64_t h) {
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return nullptr;
  return obj->type_name;
}

// Non-zero when a live handle's object was disposed; -1 when not live.
REFHOST_EXPORT int32_t refhost_handle_disposed(uint64_t h) {
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return -1;
  return obj->disposed ? 1 : 0;
}

// The journal (format: journal.h). An entry's text stays valid until the
// journal changes.
REFHOST_EXPORT int64_t refhost_journal_count(void) { return journal::count(); }
REFHOST_EXPORT const char* refhost_journal_entry(int64_t i) { return journal::entry(i); }
REFHOST_EXPORT void refhost_journal_clear(void) { journal::clear(); }
// Switches journaling on (non-zero, the default) or off (for benchmarks).
REFHOST_EXPORT void refhost_journal_enable(int32_t on) { journal::enable(on != 0); }

// The pointer last handed to the ExchangeHost setter of that name (for
// example "SetExceptionCallback"); null if none or an unknown name.
REFHOST_EXPORT const void* refhost_callback(const char* setter_member_name) {
  Callback which;
  return callback_by_setter(setter_member_name, &which) ? callback(which) : nullptr;
}

REFHOST_EXPORT int32_t refhost_init_services_calls(void) {
  return exchange_host_init_services_calls();
}

// Every later call of the member ("<class full name>.<member>") throws the
// exception through the exception callback and returns its default result.
// A null exception type removes that member's script.
REFHOST_EXPORT void refhost_script_throw(const char* class_dot_member, const char* exception_type,
                                         const char* message) {
  if (!class_dot_member) return;
  if (!exception_type) {
    script_clear_member(class_dot_member);
    return;
  }
  script_throw(class_dot_member, exception_type, message ? message : "");
}

REFHOST_EXPORT void refhost_script_clear(void) { script_clear(); }
