/*
 * Updates the three alarm sets; a cause that turns on is latched as well, so it outlasts the cause
 * until a reset.
 */
#include "sim/AlarmLogic.h"

namespace kv8::sim {

void AlarmLogic::SetCause(uint16_t mask, bool active) {
  if (active) {
    causes_ |= mask;
    latched_ |= mask;
  } else {
    causes_ &= static_cast<uint16_t>(~mask);
  }
}

void AlarmLogic::SetCondition(uint16_t mask, bool active) {
  if (active) {
    conditions_ |= mask;
  } else {
    conditions_ &= static_cast<uint16_t>(~mask);
  }
}

// Keeps latched only the alarms whose cause still lasts, and drops every condition.
void AlarmLogic::Clear() {
  latched_ = causes_;
  conditions_ = 0;
}

}  // namespace kv8::sim
