/*
 * Works out how long one status-block read holds the line, and from that whether and when an extra
 * read fits before the next operating tick.
 */
#include "operation/ExtraReadTiming.h"

#include <algorithm>
#include <cstdint>

#include "drive/RegisterMap.h"
#include "link/LinePace.h"

namespace kv8::operation {
namespace {

// Address, function code, first register, count, CRC.
constexpr int64_t kRequestCharacters = 8;
// Address, function code, byte count, the registers, CRC.
constexpr int64_t kReplyCharacters = 5 + 2 * int64_t{drive::input::kStatusBlockCount};

}  // namespace

platform::Duration StatusReadLineTime(platform::Duration characterTime) {
  // The frame gap is counted in tenths of a character, and there is one gap before and one after
  // the read, so it is multiplied by two and by the character time before the division by ten.
  return characterTime * (kRequestCharacters + kReplyCharacters) +
         characterTime * (2 * link::kFrameGapTenthsOfCharacter) / 10 + kDriveTurnaroundAllowance;
}

std::optional<platform::Duration> ExtraReadStart(platform::Duration now,
                                                 std::optional<platform::Duration> lastReadStart,
                                                 platform::Duration characterTime,
                                                 platform::Duration nextTick) {
  platform::Duration start = now;
  // The spacing pushes the start forward. For example, with now at 100 ms and the last read begun
  // at 90 ms, the start is 110 ms.
  if (lastReadStart) start = std::max(start, *lastReadStart + kStatusReadSpacing);
  // For example, a start at 110 ms with a 30 ms line time and the 5 ms margin ends at 145 ms, so a
  // tick due at 140 ms gets no read.
  if (start + StatusReadLineTime(characterTime) + kTickMargin > nextTick) return std::nullopt;
  return start;
}

}  // namespace kv8::operation
