#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drive/RegisterMap.h"

namespace kv8::drive {

// The tool's copy of the encoder test block. Every field starts at 0 and is kept between ticks and
// between visits to the test panel.
struct TestSnapshot {
  uint32_t TestAbsoluteCount = 0;
  uint32_t TestIncrementalCount = 0;
  uint32_t TestSingleTurnCount = 0;
  // Bits 0 to 23 are also the sensor bits M01 to M24.
  uint32_t TestMultiTurnCount = 0;
  uint32_t TestSingleTurnSyncCount = 0;
  uint32_t NumGiriEncoder = 0;
  uint32_t GRAYM = 0;
  // Bit n - 1 set: block n failed.
  uint32_t TestBlockFail = 0;
  // One byte per block, block 1 first.
  std::array<uint8_t, test::kSensorBlocks> TestBlockData{};
  // Bit k - 1 set: possible problem on sensor Mk.
  uint32_t TestErrorBits = 0;
};

// The data bytes of the reply to the read of input registers 0 to 17 in test mode: register n at
// bytes 2n (high) and 2n + 1.
TestSnapshot DecodeTestSnapshot(std::span<const uint8_t> data);

}  // namespace kv8::drive
