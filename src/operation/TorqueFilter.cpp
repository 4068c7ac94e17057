#include "operation/TorqueFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv8::operation {
namespace {

int32_t Saturated(double value) {
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(value, kLowest, kHighest));
}

}  // namespace

int32_t TorqueFilter::Step(int32_t rawTorque) {
  // The decay product is formed in floating point so that it cannot overflow; the sum is held
  // at the accumulator's range for inputs far beyond any the drive's current can give.
  const double decayed = std::trunc(static_cast<double>(kOne - kGain) * accumulator_ / kOne);
  accumulator_ = Saturated(static_cast<double>(kGain) * rawTorque + decayed);
  return accumulator_ >> kFractionBits;
}

}  // namespace kv8::operation
