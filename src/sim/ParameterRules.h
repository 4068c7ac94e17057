#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/RegisterMap.h"

namespace kv8::sim {

// The parameters held in holding registers 0 to 20, as the drive stores them in flash.
using ParameterSet = std::array<uint16_t, holding::kParameterCount>;

// How the drive judges a parameter's value.
enum class LimitRule : uint8_t {
  Fixed,        // between min and max
  DeltaLimit,   // between 0 and the soft-limit delta limit of the distance per revolution
  PresetLimit,  // within the preset limits of the distance per revolution
  None,         // any value (no error bit)
};

struct ParameterRule {
  const char* name;
  uint16_t reg;
  bool wide = false;  // 32-bit signed, high word at `reg`
  int64_t min = 0;    // for LimitRule::Fixed
  int64_t max = 0;
  LimitRule rule = LimitRule::Fixed;
  int errorBit = -1;  // bit of the parameter error word, -1 for none
  int64_t defaultValue = 0;
  bool readOnly = false;
};

// One row per parameter, in register order.
extern const std::array<ParameterRule, 16> kParameterRules;

// The row of a parameter by its (first) register; registers that are no parameter's first
// register give the first row.
const ParameterRule& RuleOf(uint16_t reg);

// The parameter's value in the given set: 16-bit parameters unsigned, 32-bit ones signed.
int64_t ParameterValue(std::span<const uint16_t> registers, const ParameterRule& rule);
void StoreParameterValue(std::span<uint16_t> registers, const ParameterRule& rule, int64_t value);

// Largest soft-limit delta for a distance per revolution, computed as the drive's firmware does
// it: in single precision, truncated, less one.
int64_t SoftLimitDeltaMax(uint16_t distancePerRev);
// Preset limits are -65536 and +65536 times the distance per revolution (the encoder's turns).
int64_t PresetLimit(uint16_t distancePerRev);

// The parameter error word for registers 0 to 20: one bit per parameter out of its range.
uint32_t ParameterErrorWord(std::span<const uint16_t> registers);

ParameterSet DefaultParameters();

}  // namespace kv8::sim
