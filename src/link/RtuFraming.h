#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "link/CommResult.h"
#include "link/Frame.h"
#include "link/PortDriver.h"

namespace kv8::link {

// Data of the last reply that passed its CRC check; nothing clears it.
struct ReplyDataBlock {
  uint32_t byteCount = 0;
  std::array<uint8_t, 256> data{};
};

struct TrafficCounters {
  int32_t transmitted = 0;
  int32_t received = 0;
  int32_t errors = 0;
};

enum MonitorDirection : int { kRequestSent = 0, kReplyReceived = 1 };

// Modbus RTU master framing over the port driver's CurrentPort record: builds requests, reads and
// judges replies, keeps the traffic counters and calls the monitor hook.
class RtuFraming {
 public:
  explicit RtuFraming(PortDriver& driver) : driver_(driver) {}

  // FC 03, 04 and 06: the 8-byte request; register and word carry their low 16 bits.
  CommResult SendRequest(int32_t address, int32_t function, int32_t reg, int32_t word, int port);
  // FC 16: byteCount as the caller passes it, one 16-bit value per register from `values`.
  CommResult SendWriteMultipleRequest(int32_t address, int32_t function, int32_t first,
                                      int32_t count, int32_t byteCount, const int32_t* values,
                                      int port);
  CommResult ReceiveReply(int port, uint32_t expected);

  Frame RequestFrame;
  Frame ReplyFrame;
  ReplyDataBlock ReplyData;
  TrafficCounters Counters;
  // Whether the last reply read was a well-formed exception reply to its request: the drive
  // answered, refusing the request.
  bool ExceptionReplied = false;
  // Set by every reply read that got fewer bytes than expected, other than the node's own
  // exception reply: the rest of that reply may still come, late.
  bool ReplyIncomplete = false;
  // Set while the message log window is shown; replies pass the monitor hook only then.
  bool LogWindowOpen = false;
  // MonitorFrame(direction): reads RequestFrame (0) or ReplyFrame (1).
  std::function<void(int direction)> MonitorFrame;

 private:
  void ReopenPort(int port);

  PortDriver& driver_;
};

}  // namespace kv8::link
