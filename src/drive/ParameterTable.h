#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "drive/RegisterMap.h"

// The drive's set-up parameters (holding registers 0 to 20) as the parameter panel shows and
// edits them: one row per parameter, in register order.
namespace kv8::drive {

// Registers 0 to 20: the slots of the parameter mirror.
inline constexpr int32_t kParameterRegisters = 21;

enum class ParameterWidth : uint8_t {
  Word16,  // one register, shown unsigned
  Long32,  // two registers, high word at the lower address, signed
};

// What the platform lets the user type into the entry control.
enum class TypingFilter : uint8_t {
  DigitsOnly,    // the edit's NumbersOnly property
  AnyCharacter,  // a sign may be typed
  List,          // the direction combo box
  None,          // display only
};

enum class WriteOperation : uint8_t {
  WriteRegister,
  WriteLongRegister,
  WriteLongThenPresetLoad,  // the preset: the write, then the PresetLoad pulse
  None,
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
  std::string_view captionLabel;
  std::string_view valueLabel;
  std::string_view entryControl;  // empty: display only
  TypingFilter filter;
  WriteOperation write;
  std::string_view minLabel;  // empty: the limits are set but not shown
  std::string_view maxLabel;
  LimitRule limits;
  int32_t min;
  int32_t max;
  int errorBit;  // bit of the parameter error word; kNoErrorBit: never painted
};

extern const std::array<ParameterRow, 16> kParameterTable;

// The row whose first register is `reg`, or null.
const ParameterRow* FindParameterByRegister(int32_t reg);
// The row edited through the edit or combo box `control`, or null.
const ParameterRow* FindParameterByEntry(std::string_view control);

// The combo box items of CountDirection: register value 0 and 1.
inline constexpr std::string_view kClockwiseItem = "0 (CW)";
inline constexpr std::string_view kCounterClockwiseItem = "1 (CCW)";

}  // namespace kv8::drive
