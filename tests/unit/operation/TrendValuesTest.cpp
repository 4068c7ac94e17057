#include <gtest/gtest.h>

#include "operation/TrendRecorder.h"
#include "trend/TrendRows.h"

namespace kv8::operation {
namespace {

double Value(const std::array<double, kTrendSeriesCount>& values, TrendSeries series) {
  return values[static_cast<size_t>(series)];
}

// The measures the panel computes in float reach the trend, and so its CSV, as the decimal the
// panel means: 0.2 A, not 0.20000000298023224.
TEST(TrendValuesTest, FloatMeasuresAreTheirShortestDecimal) {
  drive::OperatingBlock block;
  block.MotorCurrent = 200;    // mA
  block.MotorVoltage = 24100;  // mV
  block.PwmDuty = 1123;        // 12.3 %
  const auto values = TrendValues(block);
  EXPECT_EQ(trend::NumberText(Value(values, TrendSeries::MotorCurrent)), "0.2");
  EXPECT_EQ(trend::NumberText(Value(values, TrendSeries::MotorVoltage)), "24.1");
  EXPECT_EQ(trend::NumberText(Value(values, TrendSeries::Duty)), "12.3");
}

}  // namespace
}  // namespace kv8::operation
