#pragma once

#include <cstdint>

namespace kv8::operation {

// First-order smoothing of the torque estimate in 16.16 fixed point with the coefficient
// 6500/65536. The truncations lose a little on every step, so a constant input settles just
// below itself (100 settles at 99).
class TorqueFilter {
 public:
  static constexpr int64_t kGain = 6500;
  static constexpr int64_t kOne = 65536;
  static constexpr int kFractionBits = 16;

  // Takes the raw torque (mNm) and returns the filtered one.
  int32_t Step(int32_t rawTorque);

  int32_t Accumulator() const { return accumulator_; }

 private:
  // Never reset: it lives as long as the tool.
  int32_t accumulator_ = 0;
};

}  // namespace kv8::operation
