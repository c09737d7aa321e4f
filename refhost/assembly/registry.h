// The class registry of the interop assembly: (class full name, member name)
// -> native entry point. The runtime reaches it through the export
// bdr_resolve_member. Each class registers itself from its own source file
// with one static registration object:
//
//   const refhost::ClassRegistration kRegistration{
//       "Varnox.Bindrel.Interop.ObjectHost",
//       {{"Dispose", refhost::entry_point(&Dispose)}, ...}};
//
// Registration runs while the library is loaded. A member registered twice
// under the same class is a programming error: the first entry stays and the
// conflict is reported on stderr.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace refhost {

struct MemberBinding {
  const char* name;
  void* entry;
};

template <typename R, typename... A>
void* entry_point(R (*fn)(A...)) {
  return reinterpret_cast<void*>(fn);
}

class ClassRegistration {
 public:
  ClassRegistration(const char* class_full_name, std::initializer_list<MemberBinding> members);
};

// 0 with *out set; COR_E_TYPELOAD for an unknown class, COR_E_MISSINGMETHOD
// for an unknown member, E_POINTER for null arguments.
int32_t resolve_member(const char* class_full_name, const char* member, void** out);

}  // namespace refhost
