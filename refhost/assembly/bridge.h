// What every member of the interop assembly stand-in shares: the wire records
// exchanged with the module, the callbacks the module handed over, the call
// scope (journal entry, scripted exceptions, .NET exceptions raised the way
// .NET raises them) and handle lookups that raise on a bad handle.
//
// A member is written as
//
//   int32_t GetHashOfObj(uint64_t h) {
//     Call call(kObjectHost, "GetHashOfObj", {arg_handle("h", h)});
//     if (call.scripted()) return 0;        // a scripted exception was raised
//     ObjectPtr obj = call.object(h);       // raises on a bad handle
//     if (!obj) return 0;
//     return object_hash(*obj);
//   }
//
// .NET exceptions: the type name and the message are built as Python str
// through the PyStr builder callback and handed to the exception callback
// (which owns both); then the member returns its default result. Without an
// exception callback the exception is only journaled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "model.h"

namespace refhost {

// Wire records (layouts shared with the module).
struct InteropArg {
  int32_t kind;
  uint64_t payload;
};
static_assert(sizeof(InteropArg) == 16, "InteropArg layout");

// A returned object whose Python type the module chooses: its handle (0 for
// null) and the key of its runtime type (type_key).
struct ReturnedRef {
  uint64_t handle;
  uint64_t type_key;
};
static_assert(sizeof(ReturnedRef) == 16, "ReturnedRef layout");

// Kind 0 a reference object, 1 a value object, 2 a Python object handed back
// (ref.handle then holds a new reference to it).
struct ReturnedValue {
  int32_t kind;
  ReturnedRef ref;
};
static_assert(sizeof(ReturnedValue) == 24, "ReturnedValue layout");

// A new handle to the object and its type key; {0, 0} for null.
ReturnedRef return_ref(ObjectPtr object);

struct StringView {
  int32_t length;  // -1: null
  int32_t width;   // bytes per character: 1, 2 or 4
  const void* data;
};

using ExceptionCallback = void (*)(void* type_name_str, void* message_str);
using CatchAndClearCallback = int32_t (*)(void** out_obj, StringView* out_view);
using U16StrBuilder = void* (*)(const char16_t* units, int32_t count);
using PyStrBuilder = void* (*)(const char16_t* units, int32_t count);
using PyBytesBuilder = void* (*)(const uint8_t* data, int32_t length);

struct PyObjApiCallbacks {
  void* (*new_none_reference)(void);
  void (*add_reference)(void*);
  void (*drop_reference)(void*);
};

// The callbacks the module hands over, by the ExchangeHost setter that
// receives each.
enum class Callback {
  kException,           // SetExceptionCallback
  kCatchAndClearError,  // SetCatchAndClearErrorCallback
  kU16StrBuilder,       // SetU16StrBuilderCallback
  kPyStrBuilder,        // SetPyStrBuilderCallback
  kPyUnraisableStrBuilder,  // SetPyUnraisableStrBuilderCallback
  kPyBytesBuilder,      // SetPyBytesBuilderCallback
  kPyObjApi,            // SetPyObjApiCallbacks
  kPyStatic,            // SetPyStaticCallbacks
  kPyGeneric,           // SetPyGenericCallbacks
  kCount
};

const void* callback(Callback which);
void set_callback(Callback which, const void* pointer);
// The callback received by the setter member of that name; false if none.
bool callback_by_setter(const char* setter_member, Callback* out);

template <typename F>
F callback_as(Callback which) {
  return reinterpret_cast<F>(const_cast<void*>(callback(which)));
}

// A new Python str (through the PyStr builder), or null when no builder is
// set or building failed (the builder's error is then pending).
void* build_py_str(const std::string& utf8);
// A native UTF-16 string (through the U16 builder), or null.
void* build_u16_str(const std::string& utf8);

// Argument texts for journal entries ("name=value").
std::string arg_handle(const char* name, uint64_t handle);
std::string arg_pointer(const char* name, const void* pointer);
std::string arg_int(const char* name, int64_t value);
std::string arg_text(const char* name, const char* text);
std::string arg_record(const char* name, const InteropArg* record);

// Scripted exceptions: every later call of the member throws.
void script_throw(const std::string& class_dot_member, const std::string& exception_type,
                  const std::string& message);
void script_clear_member(const std::string& class_dot_member);
void script_clear();

class Call {
 public:
  Call(const char* class_full_name, const char* member, std::initializer_list<std::string> args);
  ~Call();
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // True when the member is scripted to throw: the exception has been raised
  // and the member returns its default result.
  bool scripted();
  // Raises a .NET exception.
  void raise(const std::string& exception_type, const std::string& message);
  bool raised() const { return raised_; }

  // The live object of a handle; null after raising the .NET exception for a
  // null, foreign or stale handle.
  ObjectPtr object(uint64_t handle);
  // As object(), and the object must be a value object (InvalidCastException).
  ObjectPtr value(uint64_t handle);
  // Raises the exception .NET gives for a handle that is not live.
  void raise_bad_handle(uint64_t handle, HandleStatus status);
  // Raises ArgumentNullException for a missing pointer argument; true if raised.
  bool null_argument(const void* pointer, const char* parameter);

  // The call innermost on this thread, or null.
  static Call* current();

 private:
  std::string key_;  // "<class>.<member>"
  int64_t entry_;
  bool raised_ = false;
  Call* outer_;
};

// The GetTypeName member that ExchangeHost and ObjectHost both offer: the
// object's .NET full type name as a native UTF-16 string.
void* type_name_member(const char* class_name, uint64_t h);

}  // namespace refhost
