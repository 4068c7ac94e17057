#pragma once

#include <cstdint>

namespace kv8::sim {

// The drive's alarm word. An alarm is one of three kinds:
// - an event (following error, invalid target, ...): it stays until an alarm reset;
// - a cause (emergency, watch dog, over-temperature): it stays while the cause lasts and after
//   that until an alarm reset;
// - a condition (invalid parameters): it shows exactly while the condition holds.
class AlarmLogic {
 public:
  void Raise(uint16_t mask) { latched_ |= mask; }
  void SetCause(uint16_t mask, bool active);
  void SetCondition(uint16_t mask, bool active);
  // Clears every latched alarm whose cause is gone.
  void Reset() { latched_ &= causes_; }
  // Replaces the latched alarms (causes and conditions still show on top).
  void SetLatched(uint16_t word) { latched_ = word | causes_; }
  void Clear();

  uint16_t Word() const { return latched_ | causes_ | conditions_; }

 private:
  uint16_t latched_ = 0;
  uint16_t causes_ = 0;
  uint16_t conditions_ = 0;
};

}  // namespace kv8::sim
