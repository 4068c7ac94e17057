#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "link/CommResult.h"
#include "link/Frame.h"
#include "link/LinePace.h"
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
  RtuFraming(PortDriver& driver, LinePace& pace) : driver_(driver), pace_(pace) {}

  // FC 03, 04 and 06: the 8-byte request; register and word carry their low 16 bits.
  CommResult SendRequest(int32_t address, int32_t function, int32_t reg, int32_t word, int port);
  // FC 16: byteCount as the caller passes it, one 16-bit value per register from `values`.
  CommResult SendWriteMultipleRequest(int32_t address, int32_t function, int32_t first,
                                      int32_t count, int32_t byteCount, const int32_t* values,
                                      int port);
  CommResult ReceiveReply(int port, uint32_t expected);

  // The last request built, and the last reply that passed its CRC check; for the message
  // monitor and the link's own checks.
  const Frame& RequestFrame() const { return requestFrame_; }
  const Frame& ReplyFrame() const { return replyFrame_; }
  const ReplyDataBlock& ReplyData() const { return replyData_; }
  // Counts the requests built, so that a trace can tell whether RequestFrame is one of its own.
  uint32_t RequestsBuilt() const { return requestsBuilt_; }

  const TrafficCounters& Counters() const { return counters_; }
  void ResetCounters() { counters_ = {}; }
  // The frame counts start again from 0; the error count goes on.
  void RestartFrameCounts();
  // A frame count above `limit` starts again from 0; the error count never does.
  void WrapFrameCounts(int32_t limit);

  // Whether the last reply read was a well-formed exception reply to its request: the drive
  // answered, refusing the request.
  bool ExceptionReplied() const { return exceptionReplied_; }
  // Set by every reply read that got fewer bytes than expected, other than the node's own
  // exception reply: the rest of that reply may still come, late.
  bool ReplyIncomplete() const { return replyIncomplete_; }

  // MonitorFrame(direction): RequestFrame (0) was sent, or its write failed; ReplyFrame (1) was
  // accepted. Every multiple-write request goes out unseen; its echo is shown.
  std::function<void(int direction)> MonitorFrame;

 private:
  friend struct LinkProbe;  // tests only: sets up states the line cannot cheaply produce

  void ReopenPort(int port);
  // The request goes out once the line allows it; 0, or kWriteFailed.
  CommResult WriteRequest(int port, const uint8_t* bytes, uint32_t length);
  // The reply's bytes into the port's receive buffer, as the pace of the link reads them.
  CommResult ReadReplyBytes(int port, uint32_t expected);

  PortDriver& driver_;
  LinePace& pace_;
  Frame requestFrame_;
  Frame replyFrame_;
  ReplyDataBlock replyData_;
  uint32_t requestsBuilt_ = 0;
  TrafficCounters counters_;
  bool exceptionReplied_ = false;
  bool replyIncomplete_ = false;
};

}  // namespace kv8::link
