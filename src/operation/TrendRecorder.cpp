/*
 * Turns each status-block read into one timestamped trend sample, converting the raw block fields
 * into the panel's units, and records gaps and event marks in the shared history. Reads and link
 * loss feed the same history. Any read, good or failed, re-arms the link-down gap. Times are the
 * clock's reading as fractional seconds.
 */
#include "operation/TrendRecorder.h"

#include <charconv>
#include <chrono>
#include <utility>

#include "operation/Estimates.h"

namespace kv8::operation {

// Listed in TrendSeries order, each series with the unit its value is given in.
std::vector<trend::SeriesInfo> TrendSeriesInfo() {
  return {{"Position", "imp"},       {"PositionError", "imp"},
          {"Speed", "rpm"},          {"MotorVoltage", "V"},
          {"MotorCurrent", "A"},     {"Torque", "mNm"},
          {"MechanicalPower", "W"},  {"Duty", "%"},
          {"PhaseVoltage", "V"},     {"ElectronicsTemperature", "°C"},
          {"MotorTemperature", "°C"}};
}

namespace {

// A measure the panel computes in float, as the double its shortest text names: 0.2f is 0.2, not
// the 0.20000000298023224 a plain widening gives, which a CSV would then write.
double AsDecimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // Starts as the plain widening, which stays if the text fails to parse.
  double decimal = value;
  std::from_chars(text, end, decimal);
  return decimal;
}

}  // namespace

std::array<double, kTrendSeriesCount> TrendValues(const drive::OperatingBlock& block) {
  const float current = MotorCurrentAmps(block.MotorCurrent);
  const int32_t torque = RawTorque(current);
  const float duty = DutyPercent(block.PwmDuty);
  std::array<double, kTrendSeriesCount> values{};
  // Values are placed by the enum's index, so each lands in its own series slot whatever the order
  // of the calls below.
  auto set = [&values](TrendSeries series, double value) {
    values[static_cast<size_t>(series)] = value;
  };
  set(TrendSeries::Position, block.ActualPosition);
  set(TrendSeries::PositionError, block.PositionError);
  set(TrendSeries::Speed, block.ActualSpeed);
  set(TrendSeries::MotorVoltage, AsDecimal(MotorVolts(block.MotorVoltage)));
  set(TrendSeries::MotorCurrent, AsDecimal(current));
  set(TrendSeries::Torque, torque);
  set(TrendSeries::MechanicalPower, AsDecimal(MechanicalPowerWatts(torque, block.ActualSpeed)));
  set(TrendSeries::Duty, AsDecimal(duty));
  set(TrendSeries::PhaseVoltage, AsDecimal(PhaseToPhaseVolts(duty)));
  set(TrendSeries::ElectronicsTemperature, block.ElectronicsTemperature);
  set(TrendSeries::MotorTemperature, block.MotorTemperature);
  return values;
}

double TrendRecorder::Seconds() const {
  // A duration<double> counts seconds, so 1500 ms becomes 1.5.
  return std::chrono::duration<double>(clock_.Now()).count();
}

void TrendRecorder::StatusBlockRead(const std::optional<drive::StatusBlock>& block) {
  // Any read shows the port is back, so the next LinkDown adds a fresh gap.
  linkDown_ = false;
  if (!block) {
    history_.AddGap(Seconds());
    return;
  }
  history_.Add(Seconds(), TrendValues(block->values));
}

void TrendRecorder::LinkDown() {
  // Repeated calls during one outage add nothing; only its first tick makes a gap.
  if (linkDown_) return;
  linkDown_ = true;
  history_.AddGap(Seconds());
}

void TrendRecorder::Mark(trend::TrendEvent event, std::string label) {
  history_.Mark(Seconds(), event, std::move(label));
}

}  // namespace kv8::operation
