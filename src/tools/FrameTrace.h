#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "link/CommResult.h"
#include "link/Link.h"
#include "platform/Clock.h"

namespace kv8::tools {

enum class TraceKind { Sent, Received, Rejected };

// The frames of one transaction, each with the time it passed, printed in line order once the
// transaction has ended: the framing shows no multiple-write request to its monitor hook, so
// that request is taken from RequestFrame afterwards and put first; a reply the framing
// rejected is taken from the port's receive buffer.
class FrameTrace {
 public:
  FrameTrace(link::Link& link, platform::Clock& clock, std::ostream& out);

  void BeginTransaction();
  void EndTransaction(link::CommResult result);

 private:
  struct Line {
    platform::Duration at;
    TraceKind kind;
    std::vector<uint8_t> bytes;
  };
  bool Has(TraceKind kind) const;

  void Record(int direction);

  link::Link& link_;
  platform::Clock& clock_;
  std::ostream& out_;
  platform::Duration start_{};
  // The framing's request count when the transaction began: a request built since is its own.
  uint32_t requestsAtStart_ = 0;
  std::vector<Line> lines_;
};

// "    1234 ms  TX  01 04 00 00 00 10 F1 C6"
std::string FormatTraceLine(platform::Duration at, TraceKind kind,
                            const std::vector<uint8_t>& bytes);

}  // namespace kv8::tools
