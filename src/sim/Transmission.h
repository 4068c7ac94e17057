#pragma once

#include <cstdint>
#include <vector>

#include "platform/Clock.h"

namespace kv8::sim {

// What the drive puts on the line in answer to one frame: bytes in one go, after the silence
// that ended the frame and `delay` more.
struct Transmission {
  platform::Duration delay{0};
  std::vector<uint8_t> bytes;
};

}  // namespace kv8::sim
