// The reference object model behind the generated bridge classes: objects of
// the described classes with state, and the generic member behaviour every
// bridge member runs through.
//
// A generated member decodes its native arguments into an `Args` (the
// journal text and the values the model keeps), opens an `Invocation` (the
// journal entry, scripted exceptions and results, the object of the handle)
// and ends with one of its result functions:
//
//   int32_t call_001_Replace(uint64_t h, const StringView* place_holder, int32_t new_value) {
//     lib::Args args;
//     args.string("place_holder", place_holder);
//     args.integer("new_value", new_value);
//     lib::Invocation inv(kType, "call_001_Replace", args);
//     if (!inv.begin(h)) return 0;
//     return inv.result_int32();
//   }
//
// State: a property holds what was set and starts from its kind's default
// (an enumeration at its first declared member); an object-typed property of
// a concrete class hands out one child, created on its first read. A method
// returns its result kind's default unless a test scripted a result
// (`refhost_script_return`) or an exception (`refhost_script_throw`), keyed
// by "<bridge class>.<member>"; a scripted result ending in
// " | throw <type>: <message>" is handed out and then the exception raised.
// Out and ref parameters receive their kind's default (a ref parameter its
// incoming value) unless the scripted result names a value for them:
// "<result> | out <parameter>=<value> | out ..." (for a member without a
// result the text may start with "| out ").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge.h"
#include "model.h"
#include "py_callbacks.h"
#include "variant.h"

namespace refhost::lib {

// Value kinds, as the description names them.
enum class K : uint8_t {
  kVoid, kBool, kInt16, kInt32, kInt64, kUInt8, kDouble, kFloat, kChar, kStr, kObject, kBytes,
  kDateTime, kTimeSpan, kDecimal, kGuid, kColor, kSize, kEnum, kClass, kInterface, kStruct,
  kArray, kStream, kArrayList, kEnumerator, kList,
};

// A described type.
struct TypeInfo {
  const char* full_name;     // "Varnox.Tabrix.Workbook"
  const char* bridge_class;  // its bridge class
  char kind;                 // 'c' class, 'i' interface, 's' value type, 'e' enumeration, 'f' flags, 'a' array
  const char* base;          // .NET full name of the base class, or null
  bool abstract;             // no instances of its own: no lazily created children
  bool disposable;
  bool iterable;
  int32_t first_member;      // enumerations: the value of the first declared member
  K element = K::kVoid;      // arrays ('a'): the element kind
  const char* element_type = nullptr;  // arrays of wrapped types: the element's .NET full name
};

// Registers the type and its relations (base class, IDisposable, IEnumerable).
struct TypeRegistration {
  explicit TypeRegistration(const TypeInfo& info);
};
const TypeInfo* find_type(const char* full_name);

// A value as the model keeps it.
struct Stored {
  K kind = K::kVoid;
  bool null = true;           // str, bytes, object and every reference kind: no value
  int64_t integer = 0;        // bool, integers, char, enumeration, DateTime word, TimeSpan ticks
  double number = 0;          // double, float32
  std::u16string text;        // str, char (UTF-16 units)
  std::vector<uint8_t> bytes; // bytes; the records of Color (8), Size (8), Guid (16), Decimal (16)
  ObjectPtr object;           // class, value type, interface, array, stream ...
  std::vector<Stored> items;  // an array read from a Python list or sequence
  std::shared_ptr<Value> variant;  // object
};

// The decoded arguments of one call.
class Args {
 public:
  // The handle of an instance member: journaled first, not an argument value.
  void instance(uint64_t h);
  void boolean(const char* name, uint8_t v);
  void integer(const char* name, int64_t v, K kind = K::kInt32);
  void enumeration(const char* name, int32_t v);
  void real(const char* name, double v, K kind = K::kDouble);
  void character(const char* name, uint16_t v);
  void string(const char* name, const StringView* v);
  void bytes(const char* name, const py::ByteArrayView* v);
  void variant(const char* name, const InteropArg* v);
  void handle(const char* name, uint64_t h);
  void reference(const char* name, const InteropArg* v, K kind);
  void datetime(const char* name, uint64_t word);
  void timespan(const char* name, int64_t ticks);
  void record(const char* name, const void* data, std::size_t size, K kind);
  // An array argument: a handle, None, or a Python list (kind 2) or sequence
  // (kind 3) whose items are read through the element readers of entry
  // `reader` of the generic callback table.
  void array(const char* name, const InteropArg* v, K element, int reader);

  const std::string& text() const { return text_; }
  std::size_t size() const { return values_.size(); }
  Stored& value(std::size_t i) { return values_[i]; }
  // A Python error met while reading arguments (left pending for the call).
  bool reader_failed() const { return reader_failed_; }

 private:
  void add(const char* name, const std::string& text, Stored value);
  std::string text_;
  std::vector<Stored> values_;
  std::vector<const InteropArg*> variants_;  // the records of object arguments, by index
  bool reader_failed_ = false;
  friend class Invocation;
};

// One call of a bridge member.
class Invocation {
 public:
  Invocation(const TypeInfo& type, const char* member, Args& args);
  ~Invocation();
  Invocation(const Invocation&) = delete;
  Invocation& operator=(const Invocation&) = delete;

  // Instance members: false after throwing (null, foreign or stale handle, a
  // scripted exception, a Python error met while reading arguments).
  bool begin(uint64_t h);
  // Static members and constructors.
  bool begin();

  Call& call() { return call_; }
  const ObjectPtr& self() const { return self_; }

  // Results: the scripted result when there is one, else the default.
  void result_void() {}
  uint8_t result_bool();
  int64_t result_integer();
  int32_t result_int32() { return static_cast<int32_t>(result_integer()); }
  int32_t result_enum(const TypeInfo& type);
  double result_double();
  uint16_t result_char();
  void* result_str();      // a new Python str, None, or null after throwing
  void* result_bytes();
  void* result_object();
  uint64_t result_handle(const TypeInfo* type);  // null unless scripted
  void result_record(void* out, std::size_t size);
  void result_returned(ReturnedRef* out, const TypeInfo* type);
  void result_returned_value(ReturnedValue* out, const TypeInfo* type);

  // Out and ref parameters: the value the scripted result names for the
  // parameter, written as a result of its kind is, else `fallback`.
  int64_t out_integer(const char* parameter, int64_t fallback);
  double out_double(const char* parameter, double fallback);
  uint16_t out_char(const char* parameter, uint16_t fallback);
  void* out_str(const char* parameter);  // a new Python str; None unless scripted
  // A new handle: the scripted object, else the object of `incoming` (a ref
  // parameter's current value), else null.
  uint64_t out_handle(const char* parameter, const TypeInfo* type, uint64_t incoming);

  // Constructors: a new object of the type, holding the arguments.
  uint64_t construct(const TypeInfo& type);

  // Properties of the object (or of the type, for static ones).
  uint8_t get_bool(const char* property);
  int64_t get_integer(const char* property);
  int32_t get_enum(const char* property, const TypeInfo& type);
  double get_double(const char* property);
  uint16_t get_char(const char* property);
  void* get_str(const char* property);
  void* get_bytes(const char* property);
  void* get_object(const char* property);
  uint64_t get_handle(const char* property, const TypeInfo* type);
  void get_record(const char* property, void* out, std::size_t size);
  void get_returned(const char* property, ReturnedRef* out, const TypeInfo* type);
  void get_returned_value(const char* property, ReturnedValue* out, const TypeInfo* type);
  // Stores argument 0.
  void set(const char* property);

  // The indexer: status 0 with *out set, 2 for an index out of range.
  int32_t get_item(int32_t index, uint64_t* out);

 private:
  struct Bag* bag();
  const Stored* stored(const char* property);
  const char* scripted_result();
  const char* scripted_out(const char* parameter);

  const TypeInfo& type_;
  std::string key_;
  Args& args_;
  Call call_;
  ObjectPtr self_;
  bool script_read_ = false;
  bool scripted_ = false;
  std::string result_text_;
  std::map<std::string, std::string> out_texts_;
  bool then_throw_ = false;
  std::string then_type_;
  std::string then_message_;
};

// Type plumbing of classes, value types and interfaces ("btp_" members).
int32_t btp_type_of(const TypeInfo& type, uint64_t* out);
int32_t btp_cast_to(const TypeInfo& type, const InteropArg* ref, uint64_t* out);
int32_t btp_cast_as(const TypeInfo& type, uint64_t h, uint64_t* out);
int32_t btp_cast_as_ref(const TypeInfo& type, const InteropArg* ref, uint64_t* out);
int32_t btp_reinterpret_obj(const TypeInfo& type, uint64_t h, uint64_t* out);
int32_t btp_is_assignable(const TypeInfo& type, uint64_t h);
int32_t btp_is_assignable_ref(const TypeInfo& type, const InteropArg* ref);
// Enumerations: values cross as 32-bit integers; a boxed value is a value
// object of the enumeration type.
int32_t btp_enum_cast_to(const TypeInfo& type, const InteropArg* ref, int32_t* out);
int32_t btp_enum_cast_as(const TypeInfo& type, uint64_t h, int32_t* out);
int32_t btp_enum_reinterpret_obj(const TypeInfo& type, uint64_t h, int32_t* out);
int32_t btp_as_uni_enum(const TypeInfo& type, int32_t value, uint64_t* out);
int32_t btp_get_type(const TypeInfo& type, int32_t value, uint64_t* out);
// The generic array classes SiApiArray_<hash> of the described array types.
int32_t btp_array_type_of(const char* class_name, const char* array_type, uint64_t* out);
int32_t btp_array_is_assignable(const char* class_name, const char* array_type, uint64_t h);

// A new reference to None (null before the module handed its callbacks over).
void* none_reference();

// The name of the .NET array type of an element type ("System.String[]").
std::string array_type_name(const char* element_full_name);

}  // namespace refhost::lib
