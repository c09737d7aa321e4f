// Start-up step 4: the runtime host, ExchangeHost, the callback hand-over,
// InitServices and ObjectHost. Every failure becomes a pending TypeError.
#include <Python.h>

#include <exception>

#include "bridge_hosts.h"
#include "callback_handover.h"
#include "clr_host.h"

int start_interop_bridge(const char* assembly_name, const char* env_suffix) {
  try {
    clr_host::get_clr_host(env_suffix);
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_TypeError, error.what());
    return -1;
  }

  ExchangeHost& exchange = get_exchange_host();
  if (!exchange_host_bind(exchange, assembly_name)) {
    PyErr_SetString(PyExc_TypeError, exchange_host_last_error(exchange).c_str());
    return -1;
  }

  for (const CallbackHandover& handover : callback_handovers()) {
    if (handover.callback) exchange_host_set_callback(handover.setter, handover.callback);
  }
  exchange_host_init_services();

  ObjectHost& object = get_object_host();
  if (object_host_failed(object)) {
    PyErr_SetString(PyExc_TypeError, object_host_last_error(object).c_str());
    return -1;
  }
  return 0;
}
