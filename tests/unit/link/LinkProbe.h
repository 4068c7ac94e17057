#pragma once

#include <cstdint>

#include "link/Link.h"

namespace kv8::link {

// Reaches the link's state that no caller may change, for tests and benchmarks that need a state
// the line cannot cheaply produce: a tick that falls inside an exchange, counters near their
// wrap, a frame handed to the monitor without a line, reply data left by an earlier read.
struct LinkProbe {
  static uint8_t& LinkBusy(RegisterTransactions& transactions) { return transactions.linkBusy_; }
  static TrafficCounters& Counters(RtuFraming& framing) { return framing.counters_; }
  static Frame& RequestFrame(RtuFraming& framing) { return framing.requestFrame_; }
  static Frame& ReplyFrame(RtuFraming& framing) { return framing.replyFrame_; }
  static ReplyDataBlock& ReplyData(RtuFraming& framing) { return framing.replyData_; }
  static PortRecord& Port(PortDriver& driver, int port) { return *driver.MutableRecord(port); }
};

}  // namespace kv8::link
