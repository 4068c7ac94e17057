#pragma once

#include <cstdint>

#include "diagnostics/TestSnapshot.h"

namespace kv8::diagnostics {

// The encoder test's state; the open-loop and reset bits live in the mode-word image.
struct EncoderTestState {
  TestSnapshot snapshot;
  // The duty cycle last confirmed in the duty edit, -100 to 100.
  int32_t DutyCycleSetting = 0;
};

}  // namespace kv8::diagnostics
