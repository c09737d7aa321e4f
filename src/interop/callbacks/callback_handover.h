// The callbacks the bridge start hands to .NET, in hand-over order.
#pragma once

#include <vector>

#include "bridge_hosts.h"

struct CallbackHandover {
  ExchangeHost::Slot setter;
  const void* callback;  // null while the callback does not exist in this build
};

// Exception raiser, catch-and-format, UTF-16 builder, str builder, unraisable
// str builder, object API table, static table, generic table, bytearray builder.
const std::vector<CallbackHandover>& callback_handovers();
