#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/CommResult.h"
#include "link/LinePace.h"
#include "link/PortDriver.h"
#include "link/RtuFraming.h"
#include "platform/Clock.h"

namespace kv8::link {

inline constexpr int kHoldingReadWaitMs = 500;
inline constexpr int kRequestWaitMs = 100;
// A reply read gives up after this plus one millisecond per byte expected.
inline constexpr int kReplyReadBaseMs = 250;

// The outcome of a register read with the data bytes of its reply: register i at bytes 2i (high)
// and 2i + 1. The data are there only when the read succeeded; a failed read brings nothing, so
// no caller can take another request's reply for its own.
struct ReadReply {
  CommResult result = kNotConnected;
  std::vector<uint8_t> data;

  bool Good() const { return result == kCommOk; }
  // Register `index` of the reply; 0 beyond its data.
  uint16_t Register(int index) const;
};

// The eight master-side exchanges: check Connected, mark the link busy, send, sleep the fixed wait,
// read a reply of known length, keep what the reply carries.
class RegisterTransactions {
 public:
  RegisterTransactions(PortDriver& driver, RtuFraming& framing, const LinePace& pace,
                       platform::Clock& clock)
      : driver_(driver), framing_(framing), pace_(pace), clock_(clock) {}

  CommResult ReadHoldingRegisters(int32_t first, int32_t count);
  CommResult ReadInputRegisters(int32_t first, int32_t count);
  CommResult ReadStateRegister();
  CommResult ReadIdentity();
  CommResult WriteControlWord();
  // The mode-word image as it stands when the request goes out, after BeforeExchange.
  CommResult WriteModeWord();
  CommResult WriteRegister(int32_t reg, int32_t value);
  CommResult WriteRegisters(int32_t first, int32_t count, int32_t byteCount, const int32_t* values);
  CommResult WriteLongRegister(int32_t reg, int32_t value);

  // The reads with what their reply brought, for every caller outside the link.
  ReadReply FetchHoldingRegisters(int32_t first, int32_t count);
  ReadReply FetchInputRegisters(int32_t first, int32_t count);
  // Waits until no late reply to the last request that got no complete reply can still come, as
  // a request of its shape would. For a process that ends after a failed exchange (kv8ctl), so
  // that the next process on the line does not read that reply as its own.
  void WaitOutUnansweredReply();

  // Set once a port has been opened for the session; nothing is sent before. It stays set when
  // the port is lost or closed, since the session goes on.
  uint8_t Connected() const { return connected_; }
  void MarkConnected() { connected_ = 1; }
  // 1 from the start of an exchange until its end, hooks included.
  uint8_t LinkBusy() const { return linkBusy_; }
  int32_t NodeId() const { return nodeId_; }
  void SetNodeId(int32_t node) { nodeId_ = node; }

  // The tool's image of the control word (holding 42), written whole by WriteControlWord.
  uint32_t ControlWord() const { return controlWord_; }
  void SetControlBits(uint32_t mask) { controlWord_ |= mask; }
  void ClearControlBits(uint32_t mask) { controlWord_ &= ~mask; }
  // The tool's image of the mode word (holding 41), written whole by WriteModeWord.
  uint32_t ModeWord() const { return modeWord_; }
  void SetModeWord(uint32_t word) { modeWord_ = word; }
  void SetModeBits(uint32_t mask) { modeWord_ |= mask; }
  void ClearModeBits(uint32_t mask) { modeWord_ &= ~mask; }
  // The status word as last read, by ReadStateRegister or by a panel's own read.
  uint32_t StatusWord() const { return statusWord_; }
  void SetStatusWord(uint32_t word) { statusWord_ = word; }
  void ClearStatusBits(uint32_t mask) { statusWord_ &= ~mask; }
  // As the last ReadIdentity left them: 0 after a failed one.
  uint32_t SoftwareVersion() const { return softwareVersion_; }
  uint32_t DriveIdentity() const { return driveIdentity_; }
  // Puts back an identity saved before a read that failed: the drive known stays the one expected.
  void RestoreIdentity(uint32_t software, uint32_t identity) {
    softwareVersion_ = software;
    driveIdentity_ = identity;
  }
  // The two words of the last long write, high word first.
  const std::array<int32_t, 2>& LongWriteWords() const { return longWriteWords_; }

  // Bound by the parameter set; called after every single and long register write.
  std::function<void(int32_t reg, int32_t value)> UpdateParameterMirror;
  // Called before the first frame of every exchange that starts on an idle link, so that the
  // tool can put the drive into the mode that exchange expects.
  std::function<void()> BeforeExchange;
  // Called after every control-word write the drive confirmed: the image it carried has arrived.
  std::function<void()> ControlWordCarried;
  // Called when the drive has come back, before the next exchange (or at the next tick): a drive
  // that answers again after kFailuresBeforeReturn exchanges in a row got no answer (or a refused
  // one), or a port that came back, may have restarted or been replaced.
  std::function<void()> DriveCameBack;

  static constexpr int kFailuresBeforeReturn = 3;
  // Runs DriveCameBack once if the drive came back since; the next exchange calls it too.
  void ServeDriveReturn();
  // The port in use was opened again after it was lost.
  void NoteLinkReturned() { returnPending_ = true; }
  // The drive came back and is identified before the next exchange.
  bool DriveReturnPending() const { return returnPending_; }
  // A request of the shape of the last unanswered one would first wait out its late reply.
  bool LateReplyAwaited() const { return unanswered_.pending; }
  // The drive did not answer the identification after coming back: the next answer after this
  // is a return again.
  void MarkDriveAway() { failedInARow_ = kFailuresBeforeReturn; }

 private:
  // The last request that got no complete reply: what it asked for and when its read ended.
  struct UnansweredRequest {
    int32_t function = 0;
    uint32_t replyBytes = 0;
    platform::Duration readEnded{};
    bool pending = false;
  };

  friend struct LinkProbe;  // tests only: sets up states the line cannot cheaply produce

  // Runs BeforeExchange when the link is idle, then marks it busy.
  void BeginExchange();
  // BeginExchange, then sends an 8-byte request, then AwaitReply with the function's wait.
  CommResult Exchange(int32_t function, int32_t reg, int32_t word, uint32_t replyBytes);
  // Before a request of the same shape as the unanswered one: waits out that request's own read
  // time after its read ended, so a late reply of the same shape has come and is discarded
  // before the request is written instead of being read as its answer.
  void WaitOutLateReply(int32_t function, uint32_t replyBytes);
  void WaitUntilWindowEnds();
  CommResult AwaitReply(CommResult sent, int32_t function, uint32_t replyBytes);
  // Counts the exchanges in a row that got no answer; an exception reply is an answer.
  void NoteOutcome(CommResult result);
  // Register i of the last good read reply (ReplyData bytes 2i and 2i + 1, high byte first).
  uint16_t ReplyRegister(int index) const;
  // The result, with the reply's data when it is a success.
  ReadReply WithReplyData(CommResult result) const;

  PortDriver& driver_;
  RtuFraming& framing_;
  const LinePace& pace_;
  platform::Clock& clock_;
  uint8_t connected_ = 0;
  uint8_t linkBusy_ = 0;
  int32_t nodeId_ = 0;
  uint32_t controlWord_ = 0;
  uint32_t modeWord_ = 0;
  uint32_t statusWord_ = 0;
  uint32_t softwareVersion_ = 0;
  uint32_t driveIdentity_ = 0;
  std::array<int32_t, 2> longWriteWords_{};
  int failedInARow_ = 0;
  bool returnPending_ = false;
  UnansweredRequest unanswered_;
};

}  // namespace kv8::link
