#pragma once

#include <array>
#include <cstdint>

#include "sim/RegisterMap.h"

namespace kv8::sim {

// The absolute encoder as its test block shows it. 4096 steps per turn (12 bits) and 65536 turns
// (16 bits); the turn count is read by 24 Hall sensors M1 to M24 in eight blocks of three: block n
// holds sensors M(3n-2) to M3n and carries two bits of the Gray-coded turn count (bits 2n-2 and
// 2n-1 on its first two sensors) and their parity on its third.
class TestModeBlock {
 public:
  static constexpr int kSensorCount = 24;
  static constexpr int kBlockCount = 8;
  static constexpr int64_t kStepsPerTurn = 4096;
  static constexpr uint32_t kCountMask = 0x0FFFFFFF;  // 16 + 12 bits
  // The synchronisation offset between the single-turn count and the sync count.
  static constexpr uint32_t kSyncOffsetSteps = 1024;

  // A sensor (1 to 24) that reads wrong while the fault lasts: its D bit drops, its block fails,
  // and its error bit is set and stays set until a test error reset after the fault has gone.
  void SetSensorFault(int sensor, bool faulty);
  void ClearSensorFaults() { faultySensors_ = 0; }
  uint32_t FaultySensors() const { return faultySensors_; }
  // Latches the error bits of faulty sensors; called every step.
  void Step() { errorBits_ |= faultySensors_; }
  void ResetErrors() { errorBits_ = faultySensors_; }
  void SetErrorBits(uint32_t bits) { errorBits_ = bits; }
  uint32_t ErrorBits() const { return errorBits_; }

  // The 18 input registers for an absolute count (28 bits) and the incremental count since start.
  std::array<uint16_t, input::kCount> Registers(uint32_t absoluteCount,
                                                uint32_t incrementalCount) const;

  static uint32_t SensorBits(uint16_t turns);
  static uint16_t Gray(uint16_t value) { return static_cast<uint16_t>(value ^ (value >> 1)); }

 private:
  uint32_t faultySensors_ = 0;  // bit k-1 for sensor Mk
  uint32_t errorBits_ = 0;
};

}  // namespace kv8::sim
