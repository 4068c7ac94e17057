/*
 * Fills the Min and Max tables shown beside the parameters. Fixed limits come straight from the
 * parameter table. The soft-limit delta and preset limits are computed from DistancePerRev, using
 * the drive's own single-precision rounding.
 */
#include "drive/ParameterLimits.h"

#include <cmath>

#include "drive/ParameterTable.h"

namespace kv8::drive {
namespace {

constexpr double kEncoderRange = 268435456.0;  // 28 bits
constexpr double kStepsPerTurn = 4096.0;
// 134217728 / 2 - 4096 = 134213632.
constexpr double kDeltaBase = kEncoderRange / 2 - kStepsPerTurn;

// The drive's firmware scales in single precision: the product is rounded to a 24-bit mantissa
// (to nearest, ties to even) before it is truncated, so 81917500 becomes 81917504.
int64_t SinglePrecisionTruncated(double value) {
  // The cast to float rounds to a 24-bit mantissa first. `trunc` then drops the fraction toward
  // zero, for negative values too.
  return static_cast<int64_t>(std::trunc(static_cast<float>(value)));
}

}  // namespace

int64_t SoftLimitDeltaMax(int32_t distancePerRev) {
  // For DistancePerRev 4096, 134213632 * 4096 / 4096 = 134213632. That value is exact in float, so
  // the result is 134213631.
  return SinglePrecisionTruncated(kDeltaBase * distancePerRev / kStepsPerTurn) - 1;
}

int64_t PresetLimitMin(int32_t distancePerRev) {
  // For DistancePerRev 1, -268435456 / 4096 = -65536. The maximum below gives +65536.
  return SinglePrecisionTruncated(-kEncoderRange * distancePerRev / kStepsPerTurn);
}

int64_t PresetLimitMax(int32_t distancePerRev) {
  return SinglePrecisionTruncated(kEncoderRange * distancePerRev / kStepsPerTurn);
}

LimitTables ComputeParameterLimits(int32_t distancePerRev) {
  LimitTables tables;
  for (const ParameterRow& row : kParameterTable) {
    // The slot is the parameter's first register. A row with `LimitRule::None` leaves both of its
    // slots at the zero they start with.
    const auto slot = static_cast<size_t>(row.reg);
    switch (row.limits) {
      case LimitRule::Fixed:
        tables.minimum[slot] = row.min;
        tables.maximum[slot] = row.max;
        break;
      case LimitRule::DeltaLimit:
        tables.minimum[slot] = 0;
        tables.maximum[slot] = SoftLimitDeltaMax(distancePerRev);
        break;
      case LimitRule::PresetLimit:
        tables.minimum[slot] = PresetLimitMin(distancePerRev);
        tables.maximum[slot] = PresetLimitMax(distancePerRev);
        break;
      case LimitRule::None:
        break;
    }
  }
  return tables;
}

}  // namespace kv8::drive
