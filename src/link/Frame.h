#pragma once

#include <array>
#include <cstdint>

namespace kv8::link {

// Bounds a request to 123 registers and a reply to 125.
inline constexpr uint32_t kFrameBytes = 256;

struct Frame {
  std::array<uint8_t, kFrameBytes> bytes{};
  uint32_t length = 0;
};

}  // namespace kv8::link
