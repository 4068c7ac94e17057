#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "drive/HoldingRegisters.h"

// The drive's set-up parameters (holding registers 0 to 20): one row per parameter, in register
// order, with everything the tool knows of it. The register map's entries and the parameter
// error bits are derived from these rows.
namespace kv8::drive {

// Registers 0 to 20: the slots of the parameter mirror.
inline constexpr int32_t kParameterRegisters = 21;

enum class ParameterWidth : uint8_t {
  Word16,  // one register, shown unsigned
  Long32,  // two registers, high word at the lower address, signed
};

enum class WriteOperation : uint8_t {
  WriteRegister,
  WriteLongRegister,
  WriteLongThenPresetLoad,  // the preset: the write, then the PresetLoad pulse
  None,                     // read and shown only
};

// Where a parameter's Min and Max come from.
enum class LimitRule : uint8_t {
  Fixed,        // the row's own min and max
  DeltaLimit,   // 0 .. the soft-limit delta limit of DistancePerRev
  PresetLimit,  // -/+ the preset limit of DistancePerRev
  None,         // no limits
};

inline constexpr int kNoErrorBit = -1;

struct ParameterRow {
  std::string_view name;
  int32_t reg;  // the (first) holding register
  ParameterWidth width;
  WriteOperation write;
  LimitRule limits;
  int32_t min = 0;
  int32_t max = 0;
  int errorBit = kNoErrorBit;  // bit of the parameter error word's low half; none: never painted
};

namespace parameter_table {
using W = ParameterWidth;
using Op = WriteOperation;
using L = LimitRule;
namespace h = holding;

inline constexpr std::array kRows = {
    ParameterRow{.name = "DistancePerRev",
                 .reg = h::kDistancePerRev,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 4096,
                 .errorBit = 1},
    ParameterRow{.name = "PositionWindow",
                 .reg = h::kPositionWindow,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 65535},
    ParameterRow{.name = "PositionWindowTime",
                 .reg = h::kPositionWindowTime,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 10000,
                 .errorBit = 13},
    ParameterRow{.name = "MaxFollowingError",
                 .reg = h::kMaxFollowingError,
                 .width = W::Long32,
                 .write = Op::WriteLongRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 1000000,
                 .errorBit = 14},
    ParameterRow{.name = "PositionKp",
                 .reg = h::kPositionKp,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 1000,
                 .errorBit = 11},
    ParameterRow{.name = "PositionKi",
                 .reg = h::kPositionKi,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 1000,
                 .errorBit = 12},
    ParameterRow{.name = "Acceleration",
                 .reg = h::kAcceleration,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 500,
                 .errorBit = 2},
    ParameterRow{.name = "Deceleration",
                 .reg = h::kDeceleration,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 500,
                 .errorBit = 3},
    ParameterRow{.name = "SoftLimitDeltaPos",
                 .reg = h::kSoftLimitDeltaPos,
                 .width = W::Long32,
                 .write = Op::WriteLongRegister,
                 .limits = L::DeltaLimit,
                 .errorBit = 4},
    ParameterRow{.name = "SoftLimitDeltaNeg",
                 .reg = h::kSoftLimitDeltaNeg,
                 .width = W::Long32,
                 .write = Op::WriteLongRegister,
                 .limits = L::DeltaLimit,
                 .errorBit = 5},
    ParameterRow{.name = "JogSpeed",
                 .reg = h::kJogSpeed,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 3000,
                 .errorBit = 6},
    ParameterRow{.name = "WorkSpeed",
                 .reg = h::kWorkSpeed,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 3000,
                 .errorBit = 7},
    ParameterRow{.name = "CountDirection",
                 .reg = h::kCountDirection,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 0,
                 .max = 1,
                 .errorBit = 8},
    ParameterRow{.name = "PositionOffset",
                 .reg = h::kPositionOffset,
                 .width = W::Long32,
                 .write = Op::None,
                 .limits = L::None},
    ParameterRow{.name = "Preset",
                 .reg = h::kPreset,
                 .width = W::Long32,
                 .write = Op::WriteLongThenPresetLoad,
                 .limits = L::PresetLimit,
                 .errorBit = 9},
    ParameterRow{.name = "JogStepLength",
                 .reg = h::kJogStepLength,
                 .width = W::Word16,
                 .write = Op::WriteRegister,
                 .limits = L::Fixed,
                 .min = 1,
                 .max = 10000,
                 .errorBit = 10},
};
}  // namespace parameter_table

inline constexpr const std::array<ParameterRow, 16>& kParameterTable = parameter_table::kRows;

// The row whose first register is `reg`, or null.
const ParameterRow* FindParameterByRegister(int32_t reg);
// The row of that name, exactly as the table spells it (e.g. "DistancePerRev"), or null.
const ParameterRow* FindParameterByName(std::string_view name);

// The combo box items of CountDirection: register value 0 and 1.
inline constexpr std::string_view kClockwiseItem = "0 (CW)";
inline constexpr std::string_view kCounterClockwiseItem = "1 (CCW)";

}  // namespace kv8::drive
