#pragma once

#include <functional>
#include <utility>

#include "platform/Clock.h"

namespace kv8::tools {

// kv8ctl's clock for steps that must not be cut (a boot record, a parameter write): a SIGINT or
// SIGTERM ends nothing by itself. Every sleep looks for it in slices, so that the person hears at
// once, through the announcement the command has set, what is being finished; the command then
// stops between two steps.
class StopNoticingClock final : public platform::Clock {
 public:
  // `holdStops` makes SIGINT and SIGTERM wait for `stopRequested` from then on instead of ending
  // the process; none: they are held already, or never come (a test).
  StopNoticingClock(platform::Clock& clock, std::function<bool()> stopRequested,
                    std::function<void()> holdStops = {})
      : clock_(clock), stopRequested_(std::move(stopRequested)), holdStops_(std::move(holdStops)) {}

  platform::Duration Now() const override { return clock_.Now(); }
  void Sleep(platform::Duration duration) override;

  // Said once, when the stop is first seen; replaced as the command moves from step to step.
  void SetAnnouncement(std::function<void()> announce) { announce_ = std::move(announce); }
  // True once a stop has been asked for; the first call that sees it makes the announcement.
  bool StopRequested();
  // From here on a stop waits for the command (a flash, once its question has been answered).
  void HoldStops() {
    if (holdStops_) holdStops_();
  }

 private:
  platform::Clock& clock_;
  std::function<bool()> stopRequested_;
  std::function<void()> holdStops_;
  std::function<void()> announce_;
  bool stopped_ = false;
};

}  // namespace kv8::tools
