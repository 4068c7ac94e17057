#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "forms/Color.h"

namespace kv8::operation {

// One lamp of the state or alarm group: painted in its colour while its bit is set, with no
// colour while it is clear.
struct LampRow {
  uint16_t mask;
  std::string_view lamp;
  forms::Color color;
};

// GroupBox13 "Stato", from the status word.
std::span<const LampRow> StatusLamps();
// GroupBox14 "Allarmi", from the alarm word. Bit 11 has two lamps: the variant chosen at connect
// shows one of them, and both are painted.
std::span<const LampRow> AlarmLamps();

}  // namespace kv8::operation
