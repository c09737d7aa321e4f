// Varnox.Bindrel.Interop.SiApiEnumerable: GetEnumerator of any enumerable
// object of the assembly, and the type plumbing of
// System.Collections.IEnumerable.
#include "enumeration.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using Spec = siapi::Enumerable;

// 0 with the enumerator (null when the object gives none); -1 after throwing.
int32_t GetEnumerator(uint64_t h, ReturnedRef* out) {
  Call call(Spec::kClass, "GetEnumerator", {arg_handle("h", h)});
  if (call.scripted() || call.null_argument(out, "result")) return -1;
  *out = {0, 0};
  ObjectPtr object = call.object(h);
  if (!object) return -1;
  Enumerable* enumerable = enumerable_of(*object);
  if (!enumerable) {
    call.raise("System.InvalidCastException",
               std::string("Unable to cast object of type '") + object->type_name + "' to type '" + Spec::kTarget +
                   "'.");
    return -1;
  }
  ObjectPtr enumerator = enumerable->get_enumerator(call, object);
  if (call.raised()) return -1;
  *out = return_ref(std::move(enumerator));
  return 0;
}

// Not called by the module; a Python iterable is not turned into a .NET object here.
int32_t CreateInstanceFromPyIterable(void* source, uint64_t* out) {
  Call call(Spec::kClass, "CreateInstanceFromPyIterable", {arg_pointer("source", source)});
  if (call.scripted() || call.null_argument(out, "result")) return 0;
  call.raise("System.NotSupportedException", "Creating an enumerable from a Python iterable is not supported.");
  return 0;
}

const ClassRegistration kRegistration{Spec::kClass,
                                      {{"GetEnumerator", entry_point(&GetEnumerator)},
                                       {"CreateInstanceFromPyIterable", entry_point(&CreateInstanceFromPyIterable)},
                                       VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(Spec)}};

}  // namespace

Enumerable::~Enumerable() = default;

Enumerable* enumerable_of(const Object& object) { return dynamic_cast<Enumerable*>(object.state.get()); }

}  // namespace refhost
