#pragma once

#include <array>
#include <cstdint>

// The Min and Max shown beside each parameter. They serve the display only: the drive judges
// every value itself and reports the invalid ones in the parameter error word.
namespace kv8::drive {

// Indexed by holding register; only the parameters' first registers are set.
inline constexpr int kParameterLimitSlots = 100;

// 64-bit so that the preset limits of a DistancePerRev of 32768 or more (65536 times it, beyond
// the signed 32-bit range) show their true value instead of an overflowed one.
struct LimitTables {
  std::array<int64_t, kParameterLimitSlots> minimum{};
  std::array<int64_t, kParameterLimitSlots> maximum{};
};

// Largest soft-limit delta for a DistancePerRev: half the 28-bit encoder range less one turn of
// 4096 steps, scaled to pulses, rounded to single precision, truncated, less one.
int64_t SoftLimitDeltaMax(int32_t distancePerRev);
// Preset limits: -/+ the 28-bit encoder range scaled to pulses, through the same rounding.
int64_t PresetLimitMin(int32_t distancePerRev);
int64_t PresetLimitMax(int32_t distancePerRev);

// Every row of the parameter table, with the dependent limits of this DistancePerRev.
LimitTables ComputeParameterLimits(int32_t distancePerRev);

}  // namespace kv8::drive
