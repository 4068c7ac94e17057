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
  static constexpr int64_t kGlitchPeriodMs = 10000;
  static constexpr int64_t kGlitchMs = 500;

  // A sensor (1 to 24) that reads wrong while the fault lasts: its D bit drops, its block fails,
  // and its error bit is set and stays set until a test error reset after the fault has gone.
  void SetSensorFault(int sensor, bool faulty);
  // A sensor (1 to 24) that misreads for kGlitchMs at the start of every kGlitchPeriodMs of the
  // drive's time: its block fails meanwhile and its error bit latches, and afterwards a test
  // error reset clears it, until the next glitch.
  void SetSensorGlitch(int sensor, bool glitching);
  void ClearSensorFaults() {
    faultySensors_ = 0;
    glitchingSensors_ = 0;
  }
  // The sensors that do not answer now: the faulty ones, and the glitching ones during a glitch.
  uint32_t FaultySensors() const { return faultySensors_ | (inGlitch_ ? glitchingSensors_ : 0); }
  // Latches the error bits of sensors that do not answer; called every step with the drive's time.
  void Step(int64_t nowMs) {
    inGlitch_ = nowMs % kGlitchPeriodMs < kGlitchMs;
    errorBits_ |= FaultySensors();
  }
  void ResetErrors() { errorBits_ = FaultySensors(); }
  void SetErrorBits(uint32_t bits) { errorBits_ = bits; }
  uint32_t ErrorBits() const { return errorBits_; }

  // The 18 input registers for an absolute count (28 bits) and the incremental count since start.
  std::array<uint16_t, input::kCount> Registers(uint32_t absoluteCount,
                                                uint32_t incrementalCount) const;

  static uint32_t SensorBits(uint16_t turns);
  static uint16_t Gray(uint16_t value) { return static_cast<uint16_t>(value ^ (value >> 1)); }

 private:
  uint32_t faultySensors_ = 0;  // bit k-1 for sensor Mk
  uint32_t glitchingSensors_ = 0;
  bool inGlitch_ = false;
  uint32_t errorBits_ = 0;
};

}  // namespace kv8::sim
