#include "array_members.h"

namespace refhost::lib {

void* array_build_str(const Stored& item) {
  if (item.null) {
    const PyObjApiCallbacks* api = py::object_api();
    return api ? api->new_none_reference() : nullptr;
  }
  auto builder = callback_as<PyStrBuilder>(Callback::kPyStrBuilder);
  return builder ? builder(item.text.data(), static_cast<int32_t>(item.text.size())) : nullptr;
}

ArrayState* array_state(Call& call, uint64_t h) {
  ObjectPtr obj = call.object(h);
  if (!obj) return nullptr;
  auto* state = dynamic_cast<ArrayState*>(obj->state.get());
  if (!state) {
    call.raise("System.InvalidCastException",
               std::string("Unable to cast object of type '") + obj->type_name + "' to type 'System.Array'.");
    return nullptr;
  }
  return state;
}

}  // namespace refhost::lib
