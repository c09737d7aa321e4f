#include "callback_handover.h"

#include "error_bridge.h"
#include "value_callbacks.h"
#include "object_api_callbacks.h"
#include "static_callbacks.h"

namespace {

template <typename Fn>
const void* as_callback(Fn* fn) {
  return reinterpret_cast<const void*>(fn);
}

}  // namespace

const std::vector<CallbackHandover>& callback_handovers() {
  static const std::vector<CallbackHandover> handovers = {
      {ExchangeHost::kSetExceptionCallback, as_callback(raise_proxy_error)},
      {ExchangeHost::kSetCatchAndClearErrorCallback, as_callback(catch_and_format_error)},
      {ExchangeHost::kSetU16StrBuilderCallback, as_callback(build_u16_string)},
      {ExchangeHost::kSetPyStrBuilderCallback, as_callback(build_py_str)},
      {ExchangeHost::kSetPyUnraisableStrBuilderCallback, as_callback(build_py_str_unraisable)},
      {ExchangeHost::kSetPyObjApiCallbacks, get_obj_api_callbacks()},
      {ExchangeHost::kSetPyStaticCallbacks, get_static_callbacks()},
      {ExchangeHost::kSetPyGenericCallbacks, get_generic_callbacks()},
      {ExchangeHost::kSetPyBytesBuilderCallback, as_callback(build_py_bytearray)},
  };
  return handovers;
}
