#pragma once

#include <cstdint>
#include <optional>

#include "link/CommResult.h"
#include "link/PortDriver.h"
#include "platform/Clock.h"

namespace kv8::link {

// The fast link's time a reply may take beyond its own and the request's wire time.
inline constexpr int kFastReplyAllowanceMs = 100;
// Silence the fast link keeps between the end of one frame and the next request, in tenths of a
// character: the frame gap of Modbus RTU.
inline constexpr int64_t kFrameGapTenthsOfCharacter = 35;

// How the link waits on the line. By default it makes the fixed waits the tool has always made: a
// request, a sleep of 100 ms (500 ms before a holding-register reply), then the reply read with
// the port's read rule. With the fast link a reply is taken as soon as it is complete (or is a
// whole exception reply), by a deadline of the request's and the reply's wire time plus 100 ms,
// and the line is kept silent for 3.5 characters after every frame before the next request. What
// the replies are checked for, and what follows a bad one, does not change.
class LinePace {
 public:
  LinePace(PortDriver& driver, platform::Clock& clock) : driver_(driver), clock_(clock) {}

  bool Fast() const { return fast_; }
  void SetFast(bool fast) { fast_ = fast; }

  // One character at the current port's line settings.
  platform::Duration CharacterTime() const;
  // `bytes` characters at the current port's line settings.
  platform::Duration WireTime(uint32_t bytes) const;

  // Fast link: waits until the line has been silent for the frame gap; at once otherwise.
  void AwaitSilence();
  // A frame of `bytes` was handed to the port just now: it is on the wire for its wire time.
  void NoteFrameWritten(uint32_t bytes);

  // Fast link: the receive buffer is emptied, then filled with up to `count` bytes in all as
  // they come, until the reply deadline of the last frame written for a reply of `replyBytes`.
  // Called again with a larger count, it goes on after what it has, by the same deadline.
  CommResult StartReplyRead(int port, uint32_t count, uint32_t replyBytes);
  CommResult ContinueReplyRead(int port, uint32_t count);
  // The reply read on `port` has ended: the line counts as busy until now, or until the request
  // has left the wire when nothing came.
  void NoteReplyReadEnded(int port);

 private:
  CommResult ReadOn(int port, uint32_t count);

  PortDriver& driver_;
  platform::Clock& clock_;
  bool fast_ = false;
  // When the last frame written has left the wire.
  platform::Duration requestEnd_{0};
  // When the line last carried a frame, as far as the master knows; none before the first.
  std::optional<platform::Duration> lineBusyUntil_;
  platform::Duration replyDeadline_{0};
};

}  // namespace kv8::link
