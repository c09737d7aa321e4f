// Varnox.Bindrel.Interop.SiApiEnumerator: MoveNext on any enumerator object
// of the assembly, and the type plumbing of System.Collections.IEnumerator.
#include <string>

#include "enumeration.h"
#include "py_callbacks.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {
namespace {

using Spec = siapi::Enumerator;

// 0 with a new reference in *item, 1 at the end, 2 with a Python error
// pending (thrown .NET exceptions included).
int32_t MoveNext(uint64_t h, void** item) {
  Call call(Spec::kClass, "MoveNext", {arg_handle("h", h)});
  if (call.scripted()) return kMoveNextError;
  if (call.null_argument(item, "item")) return kMoveNextError;
  ObjectPtr enumerator = call.object(h);
  if (!enumerator) return kMoveNextError;
  auto* state = dynamic_cast<EnumeratorState*>(enumerator->state.get());
  if (!state) {
    call.raise("System.InvalidCastException",
               std::string("Unable to cast object of type '") + enumerator->type_name + "' to type '" +
                   Spec::kTarget + "'.");
    return kMoveNextError;
  }
  return state->move_next(call, item);
}

const ClassRegistration kRegistration{
    Spec::kClass, {{"MoveNext", entry_point(&MoveNext)}, VARNOX_REFHOST_BTP_INTERFACE_MEMBERS(Spec)}};

}  // namespace

void* build_python_object(Call& call, const ObjectPtr& object) {
  const py::StaticCallbacks* table = py::static_callbacks();
  if (!table || !table->value_builders || !table->value_builders->wrap_handle_by_type_key) {
    call.raise("System.InvalidOperationException", "The static callbacks are not set.");
    return nullptr;
  }
  const ReturnedRef ref = return_ref(object);
  return table->value_builders->wrap_handle_by_type_key(ref.handle, ref.type_key);  // takes the handle over
}

}  // namespace refhost
