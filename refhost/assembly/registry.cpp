#include "registry.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "refhost/hresult.h"

namespace refhost {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::map<std::string, void*>> classes;
};

Registry& registry() {
  static Registry& r = *new Registry;  // immortal: used during exit
  return r;
}

}  // namespace

ClassRegistration::ClassRegistration(const char* class_full_name,
                                     std::initializer_list<MemberBinding> members) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto& cls = r.classes[class_full_name];
  for (const MemberBinding& m : members) {
    if (!cls.emplace(m.name, m.entry).second)
      std::fprintf(stderr, "refhost assembly: %s.%s registered twice\n", class_full_name, m.name);
  }
}

int32_t resolve_member(const char* class_full_name, const char* member, void** out) {
  if (!class_full_name || !member || !out) return hr::kPointer;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto cls = r.classes.find(class_full_name);
  if (cls == r.classes.end()) return hr::kTypeLoad;
  auto entry = cls->second.find(member);
  if (entry == cls->second.end() || !entry->second) return hr::kMissingMethod;
  *out = entry->second;
  return hr::kOk;
}

}  // namespace refhost

extern "C" __attribute__((visibility("default"))) int32_t bdr_resolve_member(
    const char* type_name, const char* member, void** out) {
  return refhost::resolve_member(type_name, member, out);
}
