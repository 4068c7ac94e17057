#pragma once

#include <string_view>

#include "backup/ParameterFile.h"

namespace kv8::backup::testing {

// A drive's set as a backup of it holds it: every value within the panel's limits; the preset
// and the offset, which no file holds, left at zero.
inline ParameterFile SampleFile() {
  ParameterFile file;
  file.drive = {
      .model = 16,
      .variant = 1,
      .hardware = 1,
      .software = "1.5",
      .saved = {.year = 2026, .month = 12, .day = 14, .hour = 15, .minute = 20, .second = 31},
      .tool = "0.2.0 (1a2b3c4)"};
  const std::pair<std::string_view, int32_t> values[] = {
      {"DistancePerRev", 1000},      {"PositionWindow", 10}, {"PositionWindowTime", 100},
      {"MaxFollowingError", 100000}, {"PositionKp", 50},     {"PositionKi", 5},
      {"Acceleration", 100},         {"Deceleration", 120},  {"SoftLimitDeltaPos", 500000},
      {"SoftLimitDeltaNeg", 400000}, {"JogSpeed", 500},      {"WorkSpeed", 1500},
      {"CountDirection", 1},         {"JogStepLength", 200},
  };
  for (const auto& [name, value] : values) {
    file.parameters.Set(*drive::FindParameterByName(name), value);
  }
  return file;
}

inline const drive::ParameterRow& Row(std::string_view name) {
  return *drive::FindParameterByName(name);
}

}  // namespace kv8::backup::testing
