#pragma once

#include <cstdint>

#include "drive/TestSnapshot.h"

namespace kv8::diagnostics {

// The encoder test's state; the open-loop and reset bits live in the mode-word image.
struct EncoderTestState {
  drive::TestSnapshot snapshot;
  // The duty cycle last confirmed in the duty edit, -100 to 100.
  int32_t DutyCycleSetting = 0;
  // The snapshot is not the drive's present state: no good read yet, the last read failed, or
  // the link is lost.
  bool stale = true;
};

}  // namespace kv8::diagnostics
