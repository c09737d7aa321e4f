// The catalog of described types: filled by the generated registrations
// while the assembly is loaded, read by the bridge members.

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "library.h"
#include "type_relations.h"

namespace refhost::lib {
namespace {

struct Catalog {
  std::mutex mutex;
  std::map<std::string, TypeInfo> types;
};

Catalog& catalog() {
  static Catalog& c = *new Catalog;  // immortal: used during exit
  return c;
}

}  // namespace

TypeRegistration::TypeRegistration(const TypeInfo& info) {
  {
    Catalog& c = catalog();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.types[info.full_name] = info;
  }
  std::vector<const char*> supertypes;
  if (info.base) supertypes.push_back(info.base);
  if (info.disposable) supertypes.push_back("System.IDisposable");
  if (info.iterable) supertypes.push_back("System.Collections.IEnumerable");
  switch (info.kind) {
    case 'e':
    case 'f':
      supertypes.push_back("System.Enum");
      supertypes.push_back("System.ValueType");
      break;
    case 's':
      supertypes.push_back("System.ValueType");
      break;
    case 'a':
      supertypes.push_back("System.Array");
      supertypes.push_back("System.Collections.IList");
      supertypes.push_back("System.Collections.ICollection");
      supertypes.push_back("System.Collections.IEnumerable");
      break;
    default:
      break;
  }
  for (const char* super : supertypes) declare_type(info.full_name, {super});
  if (supertypes.empty()) declare_type(info.full_name, {});
}

const TypeInfo* find_type(const char* full_name) {
  if (!full_name) return nullptr;
  Catalog& c = catalog();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.types.find(full_name);
  return it == c.types.end() ? nullptr : &it->second;
}

std::string array_type_name(const char* element_full_name) { return std::string(element_full_name) + "[]"; }

}  // namespace refhost::lib
