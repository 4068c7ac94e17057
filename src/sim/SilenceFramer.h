#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "platform/Clock.h"

namespace kv8::sim {

struct ReceivedFrame {
  std::vector<uint8_t> bytes;
  // Bytes beyond what is kept make the frame too long for anything the drive understands.
  bool overflowed = false;
};

// Cuts the bytes from the line into frames: a frame ends where the line stays silent for at
// least `silence` (3.5 characters on an RTU line).
class SilenceFramer {
 public:
  static constexpr size_t kMaxKeptBytes = 300;

  explicit SilenceFramer(platform::Duration silence) : silence_(silence) {}
  void SetSilence(platform::Duration silence) { silence_ = silence; }
  platform::Duration Silence() const { return silence_; }

  // Bytes whose first arrived at `firstArrival` and last at `lastArrival`.
  void Add(std::span<const uint8_t> bytes, platform::Duration firstArrival,
           platform::Duration lastArrival);
  // When the frame being received is complete if nothing more arrives.
  std::optional<platform::Duration> PendingEnd() const;
  // The next complete frame at time `now`.
  std::optional<ReceivedFrame> Take(platform::Duration now);
  void Clear();

 private:
  void ClosePending();

  platform::Duration silence_;
  std::deque<ReceivedFrame> complete_;
  std::optional<ReceivedFrame> pending_;
  platform::Duration lastArrival_{0};
};

}  // namespace kv8::sim
