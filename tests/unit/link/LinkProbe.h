#pragma once

#include <cstdint>

#include "link/Link.h"

namespace kv8::link {

// Reaches the link's state that no caller may change, for tests that need a state the line
// cannot cheaply produce: a tick that falls inside an exchange, say.
struct LinkProbe {
  static uint8_t& LinkBusy(RegisterTransactions& transactions) { return transactions.linkBusy_; }
};

}  // namespace kv8::link
