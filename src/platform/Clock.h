#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace kv8::platform {

// Time since the clock's own epoch; microseconds resolve one character at 19200 baud (573 us).
using Duration = std::chrono::microseconds;

inline constexpr Duration Milliseconds(int64_t ms) {
  return std::chrono::milliseconds(ms);
}

// Every wait of the logic goes through a Clock, so that tests run the same code in virtual time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Duration Now() const = 0;
  virtual void Sleep(Duration duration) = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  Duration Now() const override;
  void Sleep(Duration duration) override;

 private:
  std::chrono::steady_clock::time_point epoch_;
};

// Time advances only when someone sleeps or advances it; what is scheduled meanwhile runs at its
// own time, in time order (events of equal time in the order they were scheduled).
class VirtualClock final : public Clock {
 public:
  Duration Now() const override { return now_; }
  void Sleep(Duration duration) override { AdvanceTo(now_ + duration); }

  void Schedule(Duration at, std::function<void()> action);
  void ScheduleAfter(Duration delay, std::function<void()> action) {
    Schedule(now_ + delay, std::move(action));
  }
  // Runs every event due up to and including `time`, then stands at `time` (never goes back).
  void AdvanceTo(Duration time);
  std::optional<Duration> NextEventTime() const;

 private:
  Duration now_{0};
  uint64_t sequence_ = 0;
  std::map<std::pair<Duration, uint64_t>, std::function<void()>> events_;
};

}  // namespace kv8::platform
