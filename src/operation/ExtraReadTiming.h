#pragma once

#include <optional>

#include "platform/Clock.h"

namespace kv8::operation {

// The display and the trend gain nothing from more than 50 status-block reads a second, and the
// trend's history lasts longer at that rate.
inline constexpr platform::Duration kStatusReadSpacing = platform::Milliseconds(20);
// What a drive may take to start its reply beyond the frame gap; the simulated drive takes none.
inline constexpr platform::Duration kDriveTurnaroundAllowance = platform::Milliseconds(10);
// Kept free before the tick, so that the tick's first request never goes out late.
inline constexpr platform::Duration kTickMargin = platform::Milliseconds(5);

// The line time of one status-block read that the drive answers: the frame gap before the
// request, the request, the drive's turnaround, the reply, and the frame gap after it that the
// tick's first request keeps too.
platform::Duration StatusReadLineTime(platform::Duration characterTime);

// When a status-block read between ticks may start: not before `now`, nor within the spacing
// after the last status-block read began; none when it would not end, with the margin, before
// the tick due at `nextTick`.
std::optional<platform::Duration> ExtraReadStart(platform::Duration now,
                                                 std::optional<platform::Duration> lastReadStart,
                                                 platform::Duration characterTime,
                                                 platform::Duration nextTick);

}  // namespace kv8::operation
