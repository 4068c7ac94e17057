#pragma once

#include <cstdint>

#include "drive/StatusBlock.h"
#include "operation/TorqueFilter.h"

namespace kv8::operation {

// The picture the alarm-reset button was last given by the tick; none before the first tick.
enum class ResetGlyph : uint8_t { None, Alarm, Idle };

// What the operating panel keeps between ticks, for the whole run of the tool.
struct OperatingState {
  drive::OperatingBlock block;
  // Typed into Edit2 ("I erogata alimentatore[mA]"), mA.
  int32_t SupplyCurrent = 0;
  TorqueFilter torqueFilter;
  // Shared by the two blinking lamps (alarm and drive enabled).
  bool blinkPhase = false;
  ResetGlyph resetGlyph = ResetGlyph::None;
  // The block is not the drive's present state: no good read yet, the last read failed, or the
  // link is lost.
  bool stale = true;
};

}  // namespace kv8::operation
