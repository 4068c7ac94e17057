#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PseudoTerminalMaster.h"
#include "sim/DriveBus.h"
#include "sim/SilenceFramer.h"

namespace kv8::sim {

// The simulated drives of one line on a pseudo-terminal, in real time. A pseudo-terminal has no
// baud rate and delivers each write at once, so the server keeps the line's timing itself: a frame
// ends after 3.5 characters of silence at the configured baud rate (never less than a few
// milliseconds, so that a frame delivered in pieces stays whole), and a reply is written in one
// piece when its last byte would have arrived on a real line.
class PtyServer {
 public:
  static constexpr platform::Duration kMinimumSilence = platform::Milliseconds(5);

  // `bus` has at least one drive.
  PtyServer(platform::PseudoTerminalMaster& pty, DriveBus& bus, platform::Clock& clock);

  // Every frame and event with a time stamp; null for none.
  void SetLog(std::ostream* log) { log_ = log; }
  void Log(const std::string& text);

  // One round: waits at most `maxWait` for bytes, then answers what is due. False when the
  // pseudo-terminal failed.
  bool Serve(platform::Duration maxWait);
  // Serves until `stopRequested` says so; false when the pseudo-terminal failed.
  bool Run(const std::function<bool()>& stopRequested);

 private:
  struct Pending {
    platform::Duration due;
    std::vector<uint8_t> bytes;
  };

  platform::Duration CharacterTime() const;
  void LogFrame(const char* direction, std::span<const uint8_t> bytes);

  platform::PseudoTerminalMaster& pty_;
  DriveBus& bus_;
  platform::Clock& clock_;
  SilenceFramer framer_;
  std::vector<Pending> pending_;
  std::vector<uint8_t> readBuffer_;
  std::ostream* log_ = nullptr;
};

}  // namespace kv8::sim
