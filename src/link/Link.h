#pragma once

#include "link/LinePace.h"
#include "link/PortDriver.h"
#include "link/RegisterTransactions.h"
#include "link/RtuFraming.h"

namespace kv8::link {

// The three layers of the link, wired together; one per tool (or per kv8ctl run).
struct Link {
  Link(platform::SerialSystem& system, platform::Clock& clock)
      : driver(system),
        pace(driver, clock),
        framing(driver, pace),
        transactions(driver, framing, pace, clock) {}

  PortDriver driver;
  LinePace pace;
  RtuFraming framing;
  RegisterTransactions transactions;
};

}  // namespace kv8::link
