#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operation/TrendRecorder.h"
#include "scenario/ScenarioExecution.h"

namespace kv8::scenario {
namespace {

using operation::TrendSeries;

double Value(const trend::TrendHistory& history, size_t index, TrendSeries series) {
  return history.ValueAt(index, static_cast<size_t>(series));
}

// The trend's history is fed by the operating cycle's own status-block reads, each at the time
// its reply came; what did not come is a gap, never the held values again.
class TrendRecordingTest : public ::testing::Test {
 protected:
  void Run(const std::string& text) {
    for (const ScenarioLine& line : LexScenario(text).lines)
      execution_.Run(line);
  }
  const trend::TrendHistory& History() { return execution_.World().Tool().trendHistory; }

  ScenarioExecution execution_{nullptr};
};

TEST_F(TrendRecordingTest, EachReadIsASampleAtItsReplysTimeAndEachLostReplyAGap) {
  Run("start\nclick Button1\nexpand CategoryPanel2\ndrive pin input 2 0\ndrive pin input 3 1234\n");
  EXPECT_TRUE(History().Empty());  // the serial panel reads no status block
  Run("tick 3\n");
  ASSERT_EQ(History().Size(), 3u);
  EXPECT_EQ(Value(History(), 2, TrendSeries::Position), 1234);
  // One tick apart, each a little after its tick: the reply's time, not the tick's.
  EXPECT_NEAR(History().TimeAt(2) - History().TimeAt(1), 0.2, 1e-9);
  EXPECT_GT(std::fmod(History().TimeAt(2), 0.2), 0.0);

  Run("drive fault silent count 3\ntick 2\n");
  ASSERT_EQ(History().Size(), 4u);  // two silent reads in a row: one break
  EXPECT_TRUE(History().IsGap(3));
  Run("tick\n");
  ASSERT_EQ(History().Size(), 5u);
  EXPECT_EQ(Value(History(), 4, TrendSeries::Position), 1234);
}

TEST_F(TrendRecordingTest, ALostLinkIsOneGapAndTwoMarks) {
  Run("start\nclick Button1\nexpand CategoryPanel2\ntick\nport unplug\ntick 3\n");
  const size_t beforeReturn = History().Size();
  EXPECT_TRUE(History().IsGap(beforeReturn - 1));
  Run("port replug\ntick 2\n");
  EXPECT_FALSE(History().IsGap(History().Size() - 1));
  ASSERT_EQ(History().Marks().size(), 2u);
  EXPECT_EQ(History().Marks()[0].event, trend::TrendEvent::LinkLost);
  EXPECT_EQ(History().Marks()[1].event, trend::TrendEvent::LinkBack);
}

TEST_F(TrendRecordingTest, WhatTheTechnicianDidIsMarkedAtItsTime) {
  Run("start\nclick Button1\nexpand CategoryPanel2\ntick\n"
      "press SpeedButton1\ntick\nrelease SpeedButton1\n"
      "click SpeedButton3\ntick\nclick SpeedButton5\ntick\n"
      "drive pin input 1 32\ntick 2\n");  // the alarm bit, up for two reads
  std::vector<trend::TrendEvent> events;
  for (const trend::TrendMark& mark : History().Marks())
    events.push_back(mark.event);
  using enum trend::TrendEvent;
  EXPECT_EQ(events, (std::vector<trend::TrendEvent>{Jog, Start, Emergency, Alarm}));
  EXPECT_LT(History().Marks().front().seconds, History().Marks().back().seconds);
}

}  // namespace
}  // namespace kv8::scenario
