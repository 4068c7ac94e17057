#pragma once

#include <array>
#include <cstdint>

#include "drive/ParameterLimits.h"
#include "drive/ParameterTable.h"

namespace kv8::drive {

// The tool's side of the drive's parameter set; one per tool.
struct ParameterState {
  // One slot per holding register 0..20. A read leaves each at 0..65535; a write leaves the
  // written value. A 32-bit parameter is its high slot's low word over its low slot's low word.
  std::array<int32_t, kParameterRegisters> ParameterMirror{};
  LimitTables ParameterLimits;
  // Input registers 8 (high half) and 9 (low half); the operating cycle fills it too.
  uint32_t ParameterErrorWord = 0;
  // The error word the edits were last painted for.
  uint32_t PaintedParameterErrorWord = 0;
  // An Enter was pressed in an entry edit and no edit has been left since; shared with the
  // program-step edits.
  bool EditConfirmed = false;
};

// A 32-bit parameter from its two mirror slots, high slot first.
inline int32_t MirrorLong(const ParameterState& state, int32_t highRegister) {
  const auto high =
      static_cast<uint32_t>(state.ParameterMirror.at(static_cast<size_t>(highRegister)));
  const auto low =
      static_cast<uint32_t>(state.ParameterMirror.at(static_cast<size_t>(highRegister) + 1));
  return static_cast<int32_t>((high << 16) | (low & 0xFFFF));
}

}  // namespace kv8::drive
