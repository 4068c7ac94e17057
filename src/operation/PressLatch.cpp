/*
 * Tracks held and not-yet-carried button bits; a release clears its bit at once only if a write
 * already carried the press.
 */
#include "operation/PressLatch.h"

namespace kv8::operation {

void PressLatch::Press(uint16_t mask) {
  held_ |= mask;
  notCarried_ |= mask;
}

bool PressLatch::Release(uint16_t mask) {
  held_ &= static_cast<uint16_t>(~mask);
  return (notCarried_ & mask) == 0;
}

uint16_t PressLatch::Carried() {
  const auto due = static_cast<uint16_t>(notCarried_ & ~held_);
  notCarried_ = 0;
  return due;
}

}  // namespace kv8::operation
