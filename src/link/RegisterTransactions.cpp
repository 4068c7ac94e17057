#include "link/RegisterTransactions.h"

#include <limits>

namespace kv8::link {
namespace {

constexpr int32_t kReadHolding = 3;
constexpr int32_t kReadInput = 4;
constexpr int32_t kWriteSingle = 6;
constexpr int32_t kWriteMultiple = 16;

constexpr int32_t kStateRegister = 1;
constexpr int32_t kIdentityRegister = 16;
constexpr int32_t kIdentityCount = 2;
constexpr int32_t kModeWordRegister = 41;
constexpr int32_t kControlWordRegister = 42;

constexpr uint32_t kEchoBytes = 8;
constexpr uint32_t kStateReplyBytes = 7;
constexpr uint32_t kIdentityReplyBytes = 9;

// Address, function code, byte count, two bytes per register, CRC. A count no reply can have
// gives a length the reply read refuses.
uint32_t ReadReplyBytes(int32_t count) {
  const int64_t bytes = 2 * int64_t{count} + 5;
  if (bytes < 0 || bytes > std::numeric_limits<uint32_t>::max()) {
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(bytes);
}

}  // namespace

CommResult RegisterTransactions::Exchange(int32_t function, int32_t reg, int32_t word,
                                          uint32_t replyBytes) {
  BeginExchange();
  WaitOutLateReply(function, replyBytes);
  const CommResult sent = framing_.SendRequest(nodeId_, function, reg, word, driver_.CurrentPort());
  return AwaitReply(sent, function, replyBytes);
}

void RegisterTransactions::WaitOutLateReply(int32_t function, uint32_t replyBytes) {
  // Only a reply of the same function code and length can pass the reply checks of this request;
  // any other request goes out at once, so a stop after a failed status read is never delayed.
  if (!unanswered_.pending || unanswered_.function != function ||
      unanswered_.replyBytes != replyBytes) {
    return;
  }
  WaitUntilWindowEnds();
}

void RegisterTransactions::WaitOutUnansweredReply() {
  if (unanswered_.pending) WaitUntilWindowEnds();
}

void RegisterTransactions::WaitUntilWindowEnds() {
  unanswered_.pending = false;
  const platform::Duration windowEnd =
      unanswered_.readEnded +
      platform::Milliseconds(kReplyReadBaseMs + int64_t{unanswered_.replyBytes});
  const platform::Duration now = clock_.Now();
  if (now < windowEnd) clock_.Sleep(windowEnd - now);
}

void RegisterTransactions::BeginExchange() {
  // An exchange nested in another (the two words of a long write) belongs to the outer one.
  if (linkBusy_ == 0) {
    ServeDriveReturn();
    if (BeforeExchange) BeforeExchange();
  }
  linkBusy_ = 1;
}

void RegisterTransactions::ServeDriveReturn() {
  if (!returnPending_ || linkBusy_ != 0) return;
  // Cleared first: the identification's own exchanges pass through here.
  returnPending_ = false;
  if (DriveCameBack) DriveCameBack();
}

CommResult RegisterTransactions::AwaitReply(CommResult sent, int32_t function,
                                            uint32_t replyBytes) {
  // The reply collects in the driver's queue meanwhile. It is read also after a failed send, so
  // the exchange costs its full time either way. The fast link waits for the reply itself.
  if (!pace_.Fast()) {
    clock_.Sleep(
        platform::Milliseconds(function == kReadHolding ? kHoldingReadWaitMs : kRequestWaitMs));
  }
  const CommResult received = framing_.ReceiveReply(driver_.CurrentPort(), replyBytes);
  // A request that never reached the line is owed no reply.
  if (sent == kCommOk && framing_.ReplyIncomplete()) {
    unanswered_ = {
        .function = function, .replyBytes = replyBytes, .readEnded = clock_.Now(), .pending = true};
  }
  const CommResult result = sent | received;
  NoteOutcome(result);
  return result;
}

void RegisterTransactions::NoteOutcome(CommResult result) {
  if (result == kCommOk) {
    if (failedInARow_ >= kFailuresBeforeReturn) returnPending_ = true;
    failedInARow_ = 0;
  } else if (framing_.ExceptionReplied()) {
    failedInARow_ = 0;
  } else if (failedInARow_ < kFailuresBeforeReturn) {
    ++failedInARow_;
  }
}

uint16_t ReadReply::Register(int index) const {
  if (index < 0 || 2 * static_cast<size_t>(index) + 1 >= data.size()) return 0;
  const size_t at = 2 * static_cast<size_t>(index);
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

ReadReply RegisterTransactions::WithReplyData(CommResult result) const {
  ReadReply reply{result, {}};
  if (result != kCommOk) return reply;
  const ReplyDataBlock& block = framing_.ReplyData();
  reply.data.assign(block.data.begin(), block.data.begin() + block.byteCount);
  return reply;
}

ReadReply RegisterTransactions::FetchHoldingRegisters(int32_t first, int32_t count) {
  return WithReplyData(ReadHoldingRegisters(first, count));
}

ReadReply RegisterTransactions::FetchInputRegisters(int32_t first, int32_t count) {
  return WithReplyData(ReadInputRegisters(first, count));
}

uint16_t RegisterTransactions::ReplyRegister(int index) const {
  const auto& data = framing_.ReplyData().data;
  if (index < 0 || 2 * static_cast<size_t>(index) + 1 >= data.size()) return 0;
  const size_t at = 2 * static_cast<size_t>(index);
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

CommResult RegisterTransactions::ReadHoldingRegisters(int32_t first, int32_t count) {
  if (connected_ == 0) return kNotConnected;
  const CommResult result = Exchange(kReadHolding, first, count, ReadReplyBytes(count));
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::ReadInputRegisters(int32_t first, int32_t count) {
  if (connected_ == 0) return kNotConnected;
  const CommResult result = Exchange(kReadInput, first, count, ReadReplyBytes(count));
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::ReadStateRegister() {
  if (connected_ == 0) return kNotConnected;
  const CommResult result = Exchange(kReadInput, kStateRegister, 1, kStateReplyBytes);
  // After a failure the reply data still hold the last good reply of another request (the
  // parameter error word, say): the previous status word stays.
  if (result == kCommOk) statusWord_ = ReplyRegister(0);
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::ReadIdentity() {
  if (connected_ == 0) return kNotConnected;
  const CommResult result =
      Exchange(kReadInput, kIdentityRegister, kIdentityCount, kIdentityReplyBytes);
  softwareVersion_ = result == kCommOk ? ReplyRegister(0) : 0;
  driveIdentity_ = result == kCommOk ? ReplyRegister(1) : 0;
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::WriteControlWord() {
  if (connected_ == 0) return kNotConnected;
  const CommResult result = Exchange(kWriteSingle, kControlWordRegister,
                                     static_cast<int32_t>(controlWord_ & 0xFFFF), kEchoBytes);
  linkBusy_ = 0;
  if (result == kCommOk && ControlWordCarried) ControlWordCarried();
  return result;
}

CommResult RegisterTransactions::WriteModeWord() {
  if (connected_ == 0) return kNotConnected;
  BeginExchange();
  const auto value = static_cast<int32_t>(modeWord_ & 0xFFFF);
  WaitOutLateReply(kWriteSingle, kEchoBytes);
  const CommResult sent =
      framing_.SendRequest(nodeId_, kWriteSingle, kModeWordRegister, value, driver_.CurrentPort());
  const CommResult result = AwaitReply(sent, kWriteSingle, kEchoBytes);
  if (UpdateParameterMirror) UpdateParameterMirror(kModeWordRegister, value);
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::WriteRegister(int32_t reg, int32_t value) {
  if (connected_ == 0) return kNotConnected;
  const CommResult result = Exchange(kWriteSingle, reg, value & 0xFFFF, kEchoBytes);
  // The mirror follows what was asked for, answered or not.
  if (UpdateParameterMirror) UpdateParameterMirror(reg, value);
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::WriteRegisters(int32_t first, int32_t count, int32_t byteCount,
                                                const int32_t* values) {
  if (connected_ == 0) return kNotConnected;
  BeginExchange();
  WaitOutLateReply(kWriteMultiple, kEchoBytes);
  const CommResult sent = framing_.SendWriteMultipleRequest(
      nodeId_, kWriteMultiple, first, count, byteCount, values, driver_.CurrentPort());
  const CommResult result = AwaitReply(sent, kWriteMultiple, kEchoBytes);
  linkBusy_ = 0;
  return result;
}

CommResult RegisterTransactions::WriteLongRegister(int32_t reg, int32_t value) {
  if (connected_ == 0) return kNotConnected;
  BeginExchange();
  // High word to `reg`, low word to `reg` + 1.
  const auto bits = static_cast<uint32_t>(value);
  longWriteWords_[0] = static_cast<int32_t>(bits >> 16);
  longWriteWords_[1] = static_cast<int32_t>(bits & 0xFFFF);
  const CommResult result = WriteRegisters(reg, 2, 4, longWriteWords_.data());
  if (UpdateParameterMirror) UpdateParameterMirror(reg, value);
  linkBusy_ = 0;
  return result;
}

}  // namespace kv8::link
