/*
 * Holds the table of parameter rules and the helpers that read, write and check parameters in a
 * block of 16-bit registers. A 16-bit parameter takes one register; a wide one takes two, high
 * word first, and reads back as a signed 32-bit value. ParameterErrorWord walks the table and
 * derives the bounds of the soft-limit deltas and the preset from the current distance per
 * revolution. Changing that register can therefore flag parameters that were not touched.
 * DefaultParameters fills a fresh set from the same table.
 */
#include "sim/ParameterRules.h"

#include <cmath>

namespace kv8::sim {

// Defaults of a believable axis: 1000 pulses per revolution, jog at 300 rpm and position at
// 1000 rpm with ramps of 50 rev/s², soft limits 1000 revolutions either side of the preset.
const std::array<ParameterRule, 16> kParameterRules = {{
    {.name = "DistancePerRev",
     .reg = holding::kDistancePerRev,
     .min = 1,
     .max = 4096,
     .rule = LimitRule::Fixed,
     .errorBit = 1,
     .defaultValue = 1000},
    {.name = "PositionWindow",
     .reg = holding::kPositionWindow,
     .min = 0,
     .max = 65535,
     .rule = LimitRule::None,
     .defaultValue = 10},
    {.name = "PositionWindowTime",
     .reg = holding::kPositionWindowTime,
     .min = 0,
     .max = 10000,
     .rule = LimitRule::Fixed,
     .errorBit = 13,
     .defaultValue = 50},
    {.name = "MaxFollowingError",
     .reg = holding::kMaxFollowingError,
     .wide = true,
     .min = 0,
     .max = 1000000,
     .rule = LimitRule::Fixed,
     .errorBit = 14,
     .defaultValue = 1000},
    {.name = "PositionKp",
     .reg = holding::kPositionKp,
     .min = 0,
     .max = 1000,
     .rule = LimitRule::Fixed,
     .errorBit = 11,
     .defaultValue = 100},
    {.name = "PositionKi",
     .reg = holding::kPositionKi,
     .min = 0,
     .max = 1000,
     .rule = LimitRule::Fixed,
     .errorBit = 12,
     .defaultValue = 100},
    {.name = "Acceleration",
     .reg = holding::kAcceleration,
     .min = 1,
     .max = 500,
     .rule = LimitRule::Fixed,
     .errorBit = 2,
     .defaultValue = 50},
    {.name = "Deceleration",
     .reg = holding::kDeceleration,
     .min = 1,
     .max = 500,
     .rule = LimitRule::Fixed,
     .errorBit = 3,
     .defaultValue = 50},
    {.name = "SoftLimitDeltaPos",
     .reg = holding::kSoftLimitDeltaPos,
     .wide = true,
     .rule = LimitRule::DeltaLimit,
     .errorBit = 4,
     .defaultValue = 1000000},
    {.name = "SoftLimitDeltaNeg",
     .reg = holding::kSoftLimitDeltaNeg,
     .wide = true,
     .rule = LimitRule::DeltaLimit,
     .errorBit = 5,
     .defaultValue = 1000000},
    {.name = "JogSpeed",
     .reg = holding::kJogSpeed,
     .min = 1,
     .max = 3000,
     .rule = LimitRule::Fixed,
     .errorBit = 6,
     .defaultValue = 300},
    {.name = "WorkSpeed",
     .reg = holding::kWorkSpeed,
     .min = 1,
     .max = 3000,
     .rule = LimitRule::Fixed,
     .errorBit = 7,
     .defaultValue = 1000},
    {.name = "CountDirection",
     .reg = holding::kCountDirection,
     .min = 0,
     .max = 1,
     .rule = LimitRule::Fixed,
     .errorBit = 8,
     .defaultValue = 0},
    {.name = "PositionOffset",
     .reg = holding::kPositionOffset,
     .wide = true,
     .rule = LimitRule::None,
     .defaultValue = 0,
     .readOnly = true},
    {.name = "Preset",
     .reg = holding::kPreset,
     .wide = true,
     .rule = LimitRule::PresetLimit,
     .errorBit = 9,
     .defaultValue = 0},
    {.name = "JogStepLength",
     .reg = holding::kJogStepLength,
     .min = 1,
     .max = 10000,
     .rule = LimitRule::Fixed,
     .errorBit = 10,
     .defaultValue = 100},
}};

const ParameterRule& RuleOf(uint16_t reg) {
  for (const ParameterRule& rule : kParameterRules) {
    if (rule.reg == reg) return rule;
  }
  // An unknown register falls back to the distance-per-revolution row rather than failing.
  return kParameterRules.front();
}

int64_t ParameterValue(std::span<const uint16_t> registers, const ParameterRule& rule) {
  // The span is indexed at rule.reg, and at rule.reg + 1 for a wide rule, so it must reach that
  // far.
  if (!rule.wide) return registers[rule.reg];
  const uint32_t raw = (uint32_t{registers[rule.reg]} << 16) | registers[rule.reg + 1];
  // Two's complement: registers 0xFFFF, 0xFFFF read as -1; the default 1000 of a wide parameter
  // sits as 0x0000, 0x03E8.
  return static_cast<int32_t>(raw);
}

void StoreParameterValue(std::span<uint16_t> registers, const ParameterRule& rule, int64_t value) {
  // Values keep only their low 32 bits, and 16-bit ones their low 16: 70000 stores as 4464, and -1
  // as 0xFFFF in each word.
  const auto raw = static_cast<uint32_t>(value);
  if (!rule.wide) {
    registers[rule.reg] = static_cast<uint16_t>(raw);
    return;
  }
  registers[rule.reg] = static_cast<uint16_t>(raw >> 16);
  registers[rule.reg + 1] = static_cast<uint16_t>(raw);
}

int64_t SoftLimitDeltaMax(uint16_t distancePerRev) {
  // Half the 28-bit encoder range less one turn of 4096 steps, scaled to pulses.
  constexpr double kBase = 268435456.0 / 2 - 4096;
  // For 1000 pulses per revolution the base scales to 32767000, exact in float, so the result is
  // 32766999; for 4096 it is 134213631.
  const auto scaled = static_cast<float>(kBase * distancePerRev / 4096.0);
  return static_cast<int64_t>(std::trunc(scaled)) - 1;
}

int64_t PresetLimit(uint16_t distancePerRev) {
  // For 1000 pulses per revolution the preset must lie within ±65536000.
  return int64_t{65536} * distancePerRev;
}

uint32_t ParameterErrorWord(std::span<const uint16_t> registers) {
  const uint16_t distancePerRev = registers[holding::kDistancePerRev];
  uint32_t word = 0;
  for (const ParameterRule& rule : kParameterRules) {
    // Rows without an error bit, the position window and the offset, are never checked.
    if (rule.errorBit < 0) continue;
    const int64_t value = ParameterValue(registers, rule);
    int64_t min = rule.min;
    int64_t max = rule.max;
    // With a distance per revolution of 0 the delta maximum is -1, so both soft-limit bits are set
    // whatever the deltas, and only a preset of 0 passes.
    if (rule.rule == LimitRule::DeltaLimit) {
      min = 0;
      max = SoftLimitDeltaMax(distancePerRev);
    } else if (rule.rule == LimitRule::PresetLimit) {
      min = -PresetLimit(distancePerRev);
      max = PresetLimit(distancePerRev);
    }
    // Both bounds are inclusive; each row sets only its own bit.
    if (value < min || value > max) word |= uint32_t{1} << rule.errorBit;
  }
  return word;
}

ParameterSet DefaultParameters() {
  // Zero-initialised; the table's rows cover all 21 registers anyway, since each wide row takes
  // two.
  ParameterSet set{};
  for (const ParameterRule& rule : kParameterRules) {
    StoreParameterValue(set, rule, rule.defaultValue);
  }
  return set;
}

}  // namespace kv8::sim
