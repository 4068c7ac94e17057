#include "link/RtuFraming.h"

#include <algorithm>

#include "link/Crc16.h"
#include "link/ReplyShape.h"

namespace kv8::link {
namespace {

constexpr uint32_t kMultipleHeaderBytes = 7;  // address, function, first (2), count (2), bytes
// Address, function code and CRC: nothing shorter can be judged by its CRC.
constexpr uint32_t kShortestReplyBytes = 4;

uint8_t HighByte(int32_t value) {
  return static_cast<uint8_t>(value >> 8);
}
uint8_t LowByte(int32_t value) {
  return static_cast<uint8_t>(value);
}

constexpr uint32_t kExceptionBytes = 5;

// A short reply that is a whole exception frame for the request: the node has answered in full.
bool IsWholeException(const Frame& request, const PortRecord& record) {
  if (request.length < kRequestBytes || record.bytesRead != kExceptionBytes) return false;
  const uint8_t* bytes = record.receiveBuffer.data();
  const uint16_t received = static_cast<uint16_t>(bytes[4] << 8 | bytes[3]);
  return bytes[1] == (request.bytes[1] | kExceptionBit) &&
         received == ModbusCrc16(bytes, kExceptionBytes - kCrcBytes);
}

// The low byte of the CRC goes on the line first.
void AppendCrc(Frame& frame, uint32_t crcAt) {
  const uint16_t crc = ModbusCrc16(frame.bytes.data(), crcAt);
  frame.bytes[crcAt] = static_cast<uint8_t>(crc);
  frame.bytes[crcAt + 1] = static_cast<uint8_t>(crc >> 8);
}

}  // namespace

CommResult RtuFraming::SendRequest(int32_t address, int32_t function, int32_t reg, int32_t word,
                                   int port) {
  requestFrame_.bytes[0] = LowByte(address);
  requestFrame_.bytes[1] = LowByte(function);
  requestFrame_.bytes[2] = HighByte(reg);
  requestFrame_.bytes[3] = LowByte(reg);
  requestFrame_.bytes[4] = HighByte(word);
  requestFrame_.bytes[5] = LowByte(word);
  AppendCrc(requestFrame_, kRequestBytes - kCrcBytes);
  requestFrame_.length = kRequestBytes;
  ++requestsBuilt_;

  CommResult result = kWriteFailed;
  if (PortRecord* record = driver_.MutableRecord(port)) {
    std::copy_n(requestFrame_.bytes.begin(), kRequestBytes, record->transmitBuffer.begin());
    result = WriteRequest(port, record->transmitBuffer.data(), kRequestBytes);
  }
  if (result == kCommOk) ++counters_.transmitted;
  // The monitor shows the request also when it never reached the line.
  if (MonitorFrame) MonitorFrame(kRequestSent);
  return result;
}

CommResult RtuFraming::SendWriteMultipleRequest(int32_t address, int32_t function, int32_t first,
                                                int32_t count, int32_t byteCount,
                                                const int32_t* values, int port) {
  // Refused before anything is built or written: the frame, or the values it carries, would not
  // fit the frame buffer.
  const int64_t frameBytes = int64_t{byteCount} + kMultipleHeaderBytes + kCrcBytes;
  const int64_t valueEnd = kMultipleHeaderBytes + 2 * int64_t{count};
  if (byteCount < 0 || count < 0 || frameBytes > int64_t{kFrameBytes} ||
      valueEnd > int64_t{kFrameBytes} || (values == nullptr && count > 0)) {
    // Nothing was asked, so no reply can answer it.
    requestFrame_.length = 0;
    return kWriteFailed;
  }

  requestFrame_.bytes[0] = LowByte(address);
  requestFrame_.bytes[1] = LowByte(function);
  requestFrame_.bytes[2] = HighByte(first);
  requestFrame_.bytes[3] = LowByte(first);
  requestFrame_.bytes[4] = HighByte(count);
  requestFrame_.bytes[5] = LowByte(count);
  requestFrame_.bytes[6] = LowByte(byteCount);
  for (int32_t i = 0; i < count; ++i) {
    requestFrame_.bytes[kMultipleHeaderBytes + 2 * i] = HighByte(values[i]);
    requestFrame_.bytes[kMultipleHeaderBytes + 2 * i + 1] = LowByte(values[i]);
  }
  const auto crcAt = static_cast<uint32_t>(byteCount) + kMultipleHeaderBytes;
  AppendCrc(requestFrame_, crcAt);
  requestFrame_.length = crcAt + kCrcBytes;
  ++requestsBuilt_;

  // Written straight from the frame buffer and, unlike the other requests, not shown in the
  // monitor; its echo is.
  const CommResult result = WriteRequest(port, requestFrame_.bytes.data(), requestFrame_.length);
  if (result == kCommOk) ++counters_.transmitted;
  return result;
}

CommResult RtuFraming::WriteRequest(int port, const uint8_t* bytes, uint32_t length) {
  pace_.AwaitSilence();
  driver_.DiscardInput(port);
  const CommResult result = driver_.WriteRawBytes(length, bytes, port);
  pace_.NoteFrameWritten(length);
  return result;
}

CommResult RtuFraming::ReadReplyBytes(int port, uint32_t expected) {
  if (!pace_.Fast()) return driver_.ReadIntoReceiveBuffer(port, expected);
  // Every reply is longer than an exception reply: once that many bytes are in, they tell
  // whether the node refused, and then no more are coming.
  CommResult result = pace_.StartReplyRead(port, std::min(expected, kExceptionBytes), expected);
  const PortRecord* record = driver_.Record(port);
  if (result == kCommOk && record->bytesRead < expected &&
      !IsWholeException(requestFrame_, *record)) {
    result = pace_.ContinueReplyRead(port, expected);
  }
  pace_.NoteReplyReadEnded(port);
  return result;
}

CommResult RtuFraming::ReceiveReply(int port, uint32_t expected) {
  exceptionReplied_ = false;
  replyIncomplete_ = true;
  if (expected < kShortestReplyBytes || expected > kFrameBytes) return kReadCallFailed;
  if (const CommResult read = ReadReplyBytes(port, expected); read != kCommOk) {
    return read;
  }
  const PortRecord& record = *driver_.Record(port);
  const bool shortReply = record.bytesRead < expected;
  exceptionReplied_ = shortReply && IsWholeException(requestFrame_, record);
  replyIncomplete_ = shortReply && !exceptionReplied_;

  // Every refusal below reopens the port and counts as an error: the technician reads line
  // quality from that counter.
  const auto refuse = [&](CommResult result) {
    ReopenPort(port);
    ++counters_.errors;
    return result;
  };
  // Byte 1 is the function code of an exception reply; after a reply of fewer than two bytes it
  // is whatever an earlier read left there.
  if (shortReply) return refuse(kReplyShort + record.receiveBuffer[1]);

  std::copy_n(record.receiveBuffer.begin(), expected, replyFrame_.bytes.begin());
  replyFrame_.length = expected;
  const uint16_t received =
      static_cast<uint16_t>(replyFrame_.bytes[expected - 1] << 8 | replyFrame_.bytes[expected - 2]);
  if (received != ModbusCrc16(replyFrame_.bytes.data(), expected - kCrcBytes)) {
    return refuse(kBadReply);
  }
  switch (JudgeShape(requestFrame_, replyFrame_)) {
    case ReplyShape::Answer:
      break;
    case ReplyShape::Exception:
      // An exception that happens to have the expected length (a read of no registers) is
      // reported as the short exception reply it normally is.
      exceptionReplied_ = true;
      return refuse(kReplyShort + replyFrame_.bytes[1]);
    case ReplyShape::Foreign:
      return refuse(kBadReply);
  }

  ++counters_.received;
  // A read's byte count matches its data here; a write echo's byte 2 is the register's high
  // byte, so never more bytes are copied than the reply holds between its header and its CRC.
  const uint32_t available =
      expected >= kReplyHeaderBytes + kCrcBytes ? expected - kReplyHeaderBytes - kCrcBytes : 0;
  replyData_.byteCount = std::min<uint32_t>(replyFrame_.bytes[2], available);
  std::copy_n(replyFrame_.bytes.begin() + kReplyHeaderBytes, replyData_.byteCount,
              replyData_.data.begin());
  if (MonitorFrame) MonitorFrame(kReplyReceived);
  return kCommOk;
}

void RtuFraming::RestartFrameCounts() {
  counters_.transmitted = 0;
  counters_.received = 0;
}

void RtuFraming::WrapFrameCounts(int32_t limit) {
  if (counters_.transmitted > limit) counters_.transmitted = 0;
  if (counters_.received > limit) counters_.received = 0;
}

void RtuFraming::ReopenPort(int port) {
  // Closing drops whatever of the bad reply is still queued, so late bytes cannot be read as the
  // start of the next reply. The results are not reported: the next exchange shows them. A port
  // that closed but cannot be opened again has gone away; the poll cycle keeps trying it.
  if (driver_.ClosePort(port) == kCommOk && driver_.OpenPort(port) != kCommOk) {
    driver_.MarkLost(port);
  }
}

}  // namespace kv8::link
