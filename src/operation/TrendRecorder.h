#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drive/StatusBlock.h"
#include "platform/Clock.h"
#include "trend/TrendHistory.h"

namespace kv8::operation {

// The series of the trend: the measures of the operating panel, each in its panel's unit.
enum class TrendSeries : size_t {
  Position,
  PositionError,
  Speed,
  MotorVoltage,
  MotorCurrent,
  Torque,
  MechanicalPower,
  Duty,
  PhaseVoltage,
  ElectronicsTemperature,
  MotorTemperature,
  Count,
};

inline constexpr size_t kTrendSeriesCount = static_cast<size_t>(TrendSeries::Count);

std::vector<trend::SeriesInfo> TrendSeriesInfo();
// One sample's values, in the order of TrendSeries. The torque is the unfiltered one of this
// reading: a cursor reads what the drive measured, not the panel's smoothing.
std::array<double, kTrendSeriesCount> TrendValues(const drive::OperatingBlock& block);

// Feeds the trend's history from every status-block read, whichever cycle made it, with the time
// its reply was accepted; a read that failed is a gap, never the held values again.
class TrendRecorder {
 public:
  TrendRecorder(trend::TrendHistory& history, const platform::Clock& clock)
      : history_(history), clock_(clock) {}

  void StatusBlockRead(const std::optional<drive::StatusBlock>& block);
  // On every tick the port is away: one gap when it goes.
  void LinkDown();
  // The marks come from the event log, with its words for them.
  void Mark(trend::TrendEvent event, std::string label = {});

 private:
  double Seconds() const;

  trend::TrendHistory& history_;
  const platform::Clock& clock_;
  bool linkDown_ = false;
};

}  // namespace kv8::operation
