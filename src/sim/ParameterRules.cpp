#include "sim/ParameterRules.h"

#include <cmath>

namespace kv8::sim {

// Defaults of a believable axis: 1000 pulses per revolution, jog at 300 rpm and position at
// 1000 rpm with ramps of 50 rev/s², soft limits 1000 revolutions either side of the preset.
const std::array<ParameterRule, 16> kParameterRules = {{
    {"DistancePerRev", holding::kDistancePerRev, false, 1, 4096, LimitRule::Fixed, 1, 1000, false},
    {"PositionWindow", holding::kPositionWindow, false, 0, 65535, LimitRule::None, -1, 10, false},
    {"PositionWindowTime", holding::kPositionWindowTime, false, 0, 10000, LimitRule::Fixed, 13, 50,
     false},
    {"MaxFollowingError", holding::kMaxFollowingError, true, 0, 1000000, LimitRule::Fixed, 14, 1000,
     false},
    {"PositionKp", holding::kPositionKp, false, 0, 1000, LimitRule::Fixed, 11, 100, false},
    {"PositionKi", holding::kPositionKi, false, 0, 1000, LimitRule::Fixed, 12, 100, false},
    {"Acceleration", holding::kAcceleration, false, 1, 500, LimitRule::Fixed, 2, 50, false},
    {"Deceleration", holding::kDeceleration, false, 1, 500, LimitRule::Fixed, 3, 50, false},
    {"SoftLimitDeltaPos", holding::kSoftLimitDeltaPos, true, 0, 0, LimitRule::DeltaLimit, 4,
     1000000, false},
    {"SoftLimitDeltaNeg", holding::kSoftLimitDeltaNeg, true, 0, 0, LimitRule::DeltaLimit, 5,
     1000000, false},
    {"JogSpeed", holding::kJogSpeed, false, 1, 3000, LimitRule::Fixed, 6, 300, false},
    {"WorkSpeed", holding::kWorkSpeed, false, 1, 3000, LimitRule::Fixed, 7, 1000, false},
    {"CountDirection", holding::kCountDirection, false, 0, 1, LimitRule::Fixed, 8, 0, false},
    {"PositionOffset", holding::kPositionOffset, true, 0, 0, LimitRule::None, -1, 0, true},
    {"Preset", holding::kPreset, true, 0, 0, LimitRule::PresetLimit, 9, 0, false},
    {"JogStepLength", holding::kJogStepLength, false, 1, 10000, LimitRule::Fixed, 10, 100, false},
}};

const ParameterRule& RuleOf(uint16_t reg) {
  for (const ParameterRule& rule : kParameterRules) {
    if (rule.reg == reg) return rule;
  }
  return kParameterRules.front();
}

int64_t ParameterValue(std::span<const uint16_t> registers, const ParameterRule& rule) {
  if (!rule.wide) return registers[rule.reg];
  const uint32_t raw = (uint32_t{registers[rule.reg]} << 16) | registers[rule.reg + 1];
  return static_cast<int32_t>(raw);
}

void StoreParameterValue(std::span<uint16_t> registers, const ParameterRule& rule, int64_t value) {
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
  const auto scaled = static_cast<float>(kBase * distancePerRev / 4096.0);
  return static_cast<int64_t>(std::trunc(scaled)) - 1;
}

int64_t PresetLimit(uint16_t distancePerRev) {
  return int64_t{65536} * distancePerRev;
}

uint32_t ParameterErrorWord(std::span<const uint16_t> registers) {
  const uint16_t distancePerRev = registers[holding::kDistancePerRev];
  uint32_t word = 0;
  for (const ParameterRule& rule : kParameterRules) {
    if (rule.errorBit < 0) continue;
    const int64_t value = ParameterValue(registers, rule);
    int64_t min = rule.min;
    int64_t max = rule.max;
    if (rule.rule == LimitRule::DeltaLimit) {
      min = 0;
      max = SoftLimitDeltaMax(distancePerRev);
    } else if (rule.rule == LimitRule::PresetLimit) {
      min = -PresetLimit(distancePerRev);
      max = PresetLimit(distancePerRev);
    }
    if (value < min || value > max) word |= uint32_t{1} << rule.errorBit;
  }
  return word;
}

ParameterSet DefaultParameters() {
  ParameterSet set{};
  for (const ParameterRule& rule : kParameterRules) {
    StoreParameterValue(set, rule, rule.defaultValue);
  }
  return set;
}

}  // namespace kv8::sim
