#pragma once

#include "link/PortDriver.h"
#include "link/RegisterTransactions.h"
#include "link/RtuFraming.h"

namespace kv8::link {

// The three layers of the link, wired together; one per tool (or per kv8ctl run).
struct Link {
  Link(platform::SerialSystem& system, platform::Clock& clock)
      : driver(system), framing(driver), transactions(driver, framing, clock) {}

  PortDriver driver;
  RtuFraming framing;
  RegisterTransactions transactions;
};

}  // namespace kv8::link
