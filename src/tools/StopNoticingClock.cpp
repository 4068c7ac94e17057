/*
 * Without a stop callback, Sleep is a plain sleep. Otherwise it sleeps in slices of at most 50 ms,
 * checking StopRequested after each slice. The sleep still runs its whole length. StopRequested
 * latches the stop and announces it only once.
 */
#include "tools/StopNoticingClock.h"

#include <algorithm>

namespace kv8::tools {
namespace {

// How soon a stop is noticed during a wait.
constexpr platform::Duration kStopCheck = platform::Milliseconds(50);

}  // namespace

void StopNoticingClock::Sleep(platform::Duration duration) {
  if (!stopRequested_) {
    clock_.Sleep(duration);
    return;
  }
  const platform::Duration end = clock_.Now() + duration;
  for (platform::Duration now = clock_.Now(); now < end; now = clock_.Now()) {
    // A 120 ms sleep becomes slices of 50, 50 and 20 ms.
    clock_.Sleep(std::min(kStopCheck, end - now));
    StopRequested();
  }
}

bool StopNoticingClock::StopRequested() {
  if (!stopped_ && stopRequested_ && stopRequested_()) {
    stopped_ = true;
    if (announce_) announce_();
  }
  return stopped_;
}

}  // namespace kv8::tools
