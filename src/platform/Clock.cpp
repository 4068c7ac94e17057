/*
 * Real time is measured from the clock's construction on the steady clock. Virtual events sit in a
 * map keyed by time and a running sequence number, so events at equal times run in the order they
 * were scheduled.
 */
#include "platform/Clock.h"

#include <thread>

namespace kv8::platform {

RealClock::RealClock() : epoch_(std::chrono::steady_clock::now()) {}

Duration RealClock::Now() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - epoch_);
}

void RealClock::Sleep(Duration duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

void VirtualClock::Schedule(Duration at, std::function<void()> action) {
  // An event scheduled in the past runs at the current time instead, so the virtual clock never
  // goes back.
  if (at < now_) at = now_;
  events_.emplace(std::make_pair(at, sequence_++), std::move(action));
}

void VirtualClock::AdvanceTo(Duration time) {
  while (!events_.empty() && events_.begin()->first.first <= time) {
    auto node = events_.extract(events_.begin());
    now_ = node.key().first;
    node.mapped()();  // may schedule further events, also at this very time
  }
  if (time > now_) now_ = time;
}

std::optional<Duration> VirtualClock::NextEventTime() const {
  if (events_.empty()) return std::nullopt;
  return events_.begin()->first.first;
}

}  // namespace kv8::platform
