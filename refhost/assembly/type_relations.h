// The type relations of the reference host's .NET types (which classes and
// interfaces a type derives from or implements) and the `btp_` type-plumbing
// members that every SiApi class of Varnox.Bindrel.Interop offers on them.
//
// A SiApi class acts on objects as one .NET target type (SiApiArrayList on
// System.Collections.ArrayList, ...). Its owner registers the four or five
// members through one of the two helpers below:
//
//   const ClassRegistration kRegistration{
//       siapi::ArrayList::kClass,
//       {{"SqLength", entry_point(&SqLength)}, ...,
//        VARNOX_REFHOST_BTP_CLASS_MEMBERS(siapi::ArrayList)}};
//
// Member forms (every record is an InteropArg of kind 0 reference / 1 value
// with its handle, or kind 0 with a null handle for None):
//   int32_t btp_TypeOf(uint64_t* out)                 the target's System.Type; 1
//   int32_t btp_IsAssignable(const InteropArg* ref)   1 when the object is of the target type; null: 0
//   int32_t btp_CastTo(const InteropArg* ref, uint64_t* out)
//       null: 1 with *out 0; of the target type: 1 with a new handle to the
//       object; otherwise InvalidCastException and -1
//   int32_t btp_CastAs(const InteropArg* ref, uint64_t* out)
//       of the target type: 1 with a new handle; null or otherwise 0
//   int32_t btp_ReInterpretObj(uint64_t h, uint64_t* out)   (classes only)
//       null: 1 with *out 0; of the target type: 1 with a new handle;
//       otherwise InvalidCastException and 0
#pragma once

#include <cstdint>
#include <initializer_list>

#include "bridge.h"
#include "registry.h"

namespace refhost {

// Declares that `type` derives from or implements each of `supertypes`
// (the relation is transitive; every type is of itself and of System.Object).
// Repeated declarations add to earlier ones. Thread-safe; static
// registrations may run in any order.
void declare_type(const char* type, std::initializer_list<const char*> supertypes);
// Whether an object of runtime type `type` is of the type `target`.
bool is_of_type(const char* type, const char* target);

// A static registration of type relations, for a source file's scope.
struct TypeDeclaration {
  TypeDeclaration(const char* type, std::initializer_list<const char*> supertypes) { declare_type(type, supertypes); }
};

namespace siapi {

// The ten SiApi classes: class full name and the .NET type they act on.
#define VARNOX_REFHOST_SIAPI_SPEC(Name, Target)                                       \
  struct Name {                                                                       \
    static constexpr const char* kClass = "Varnox.Bindrel.Interop.SiApi" #Name;       \
    static constexpr const char* kTarget = Target;                                    \
  }
VARNOX_REFHOST_SIAPI_SPEC(Disposable, "System.IDisposable");
VARNOX_REFHOST_SIAPI_SPEC(Enumerator, "System.Collections.IEnumerator");
VARNOX_REFHOST_SIAPI_SPEC(Enumerable, "System.Collections.IEnumerable");
VARNOX_REFHOST_SIAPI_SPEC(CntCollection, "System.Collections.ICollection");
VARNOX_REFHOST_SIAPI_SPEC(CntList, "System.Collections.IList");
VARNOX_REFHOST_SIAPI_SPEC(ReadOnlyCollectionBase, "System.Collections.ReadOnlyCollectionBase");
VARNOX_REFHOST_SIAPI_SPEC(CollectionBase, "System.Collections.CollectionBase");
VARNOX_REFHOST_SIAPI_SPEC(Array, "System.Array");
VARNOX_REFHOST_SIAPI_SPEC(ArrayList, "System.Collections.ArrayList");
VARNOX_REFHOST_SIAPI_SPEC(Stream, "System.IO.Stream");
#undef VARNOX_REFHOST_SIAPI_SPEC

// The shared implementations, for a class and its target type.
int32_t btp_type_of(const char* class_name, const char* target, uint64_t* out);
int32_t btp_is_assignable(const char* class_name, const char* target, const InteropArg* ref);
int32_t btp_cast_to(const char* class_name, const char* target, const InteropArg* ref, uint64_t* out);
int32_t btp_cast_as(const char* class_name, const char* target, const InteropArg* ref, uint64_t* out);
int32_t btp_reinterpret_obj(const char* class_name, const char* target, uint64_t h, uint64_t* out);

// The members of one SiApi class, as plain entry points.
template <typename Spec>
struct Btp {
  static int32_t TypeOf(uint64_t* out) { return btp_type_of(Spec::kClass, Spec::kTarget, out); }
  static int32_t IsAssignable(const InteropArg* ref) { return btp_is_assignable(Spec::kClass, Spec::kTarget, ref); }
  static int32_t CastTo(const InteropArg* ref, uint64_t* out) {
    return btp_cast_to(Spec::kClass, Spec::kTarget, ref, out);
  }
  static int32_t CastAs(const InteropArg* ref, uint64_t* out) {
    return btp_cast_as(Spec::kClass, Spec::kTarget, ref, out);
  }
  static int32_t ReInterpretObj(uint64_t h, uint64_t* out) {
    return btp_reinterpret_obj(Spec::kClass, Spec::kTarget, h, out);
  }
};

}  // namespace siapi
}  // namespace refhost

// Registration entries of the btp_ members, in the binding order the module
// uses: interfaces without btp_ReInterpretObj, classes with it.
#define VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(Spec)                                          \
  {"btp_IsAssignable", ::refhost::entry_point(&::refhost::siapi::Btp<Spec>::IsAssignable)}, \
      {"btp_TypeOf", ::refhost::entry_point(&::refhost::siapi::Btp<Spec>::TypeOf)},         \
      {"btp_CastTo", ::refhost::entry_point(&::refhost::siapi::Btp<Spec>::CastTo)},         \
      {"btp_CastAs", ::refhost::entry_point(&::refhost::siapi::Btp<Spec>::CastAs)}
#define VARNOX_REFHOST_BTP_CLASS_MEMBERS(Spec)                                                  \
  VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(Spec),                                                   \
      {"btp_ReInterpretObj", ::refhost::entry_point(&::refhost::siapi::Btp<Spec>::ReInterpretObj)}
