#pragma once

#include <cstdint>

namespace kv8::operation {

// The hold-to-run buttons' bits of the control-word image. A press that no confirmed control-word
// write has carried yet keeps its bit past the release, so that a click quicker than a tick
// still reaches the drive (a stop stops, a jog-step click makes its step); once carried, the bit
// follows the button again.
class PressLatch {
 public:
  void Press(uint16_t mask);
  // True when the bit may follow the release at once; otherwise it waits for a write.
  bool Release(uint16_t mask);
  // A write carried the image: the bits of buttons released before it are due to follow now.
  uint16_t Carried();
  // The presses no write has carried yet, held or released.
  uint16_t NotCarried() const { return notCarried_; }
  // Every button let go, nothing waiting for a write.
  void Clear() { held_ = notCarried_ = 0; }

 private:
  uint16_t held_ = 0;
  uint16_t notCarried_ = 0;
};

}  // namespace kv8::operation
