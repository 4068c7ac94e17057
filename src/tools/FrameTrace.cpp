/*
 * Collects the frames of one transaction and prints them as timestamped hex lines once it ends.
 * BeginTransaction notes the start time and the framing's request count and clears the list;
 * Record appends each frame the framing's monitor hook reports; EndTransaction fills in a request
 * the hook did not show and, for a failed exchange with no reply, the port's receive buffer, then
 * prints and clears. The constructor installs a hook that captures this, so the object must stay
 * alive while the framing can call it.
 */
#include "tools/FrameTrace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kv8::tools {
namespace {

// A recorded length larger than the buffer is cut to the buffer's size.
std::vector<uint8_t> Bytes(const uint8_t* data, uint32_t length, size_t capacity) {
  return std::vector<uint8_t>(data, data + std::min<size_t>(length, capacity));
}

// A value outside the enum gets an empty label.
const char* Label(TraceKind kind) {
  switch (kind) {
    case TraceKind::Sent:
      return "TX";
    case TraceKind::Received:
      return "RX";
    case TraceKind::Rejected:
      return "RX rejected";
  }
  return "";
}

}  // namespace

std::string FormatTraceLine(platform::Duration at, TraceKind kind,
                            const std::vector<uint8_t>& bytes) {
  // The cast truncates toward zero: 1234.9 ms prints as 1234.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at).count();
  char stamp[32];
  // Eight columns keep the labels aligned up to 99,999,999 ms.
  std::snprintf(stamp, sizeof stamp, "%8lld ms  ", static_cast<long long>(ms));
  std::string line = std::string(stamp) + Label(kind) + " ";
  // An empty frame reads "TX  (nothing)"; otherwise each byte adds " %02X", giving "TX  01 04 …".
  if (bytes.empty()) line += " (nothing)";
  for (uint8_t byte : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", byte);
    line += hex;
  }
  return line;
}

FrameTrace::FrameTrace(link::Link& link, platform::Clock& clock, std::ostream& out)
    : link_(link), clock_(clock), out_(out) {
  // This replaces whatever hook the framing held before.
  link_.framing.MonitorFrame = [this](int direction) { Record(direction); };
}

void FrameTrace::BeginTransaction() {
  start_ = clock_.Now();
  lines_.clear();
  requestsAtStart_ = link_.framing.RequestsBuilt();
}

void FrameTrace::Record(int direction) {
  // Any direction other than kRequestSent is taken as a received reply.
  const bool sent = direction == link::kRequestSent;
  const link::Frame& frame = sent ? link_.framing.RequestFrame() : link_.framing.ReplyFrame();
  lines_.push_back({clock_.Now(), sent ? TraceKind::Sent : TraceKind::Received,
                    Bytes(frame.bytes.data(), frame.length, frame.bytes.size())});
}

bool FrameTrace::Has(TraceKind kind) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [kind](const Line& l) { return l.kind == kind; });
}

void FrameTrace::EndTransaction(link::CommResult result) {
  const link::Frame& request = link_.framing.RequestFrame();
  // An unchanged count means RequestFrame still holds an earlier transaction's request, which must
  // not be printed as this one's.
  const bool ownRequest = link_.framing.RequestsBuilt() != requestsAtStart_;
  if (!Has(TraceKind::Sent) && ownRequest && request.length > 0) {
    // Written at the start of the transaction, before its wait.
    lines_.insert(lines_.begin(),
                  {start_, TraceKind::Sent,
                   Bytes(request.bytes.data(), request.length, request.bytes.size())});
  }
  // Only a failed transaction with no reply seen gets a rejected line; nothing read shows as
  // "(nothing)".
  if (!Has(TraceKind::Received) && result != link::kCommOk) {
    const link::PortRecord& record = link_.driver.CurrentRecord();
    lines_.push_back(
        {clock_.Now(), TraceKind::Rejected,
         Bytes(record.receiveBuffer.data(), record.bytesRead, record.receiveBuffer.size())});
  }
  for (const Line& line : lines_)
    out_ << FormatTraceLine(line.at, line.kind, line.bytes) << '\n';
  // The list is cleared here as well as at the next BeginTransaction.
  lines_.clear();
}

}  // namespace kv8::tools
