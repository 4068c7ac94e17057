/*
 * Checks `TrendHistory`, a fixed-capacity ring of timed samples with one value per series. It also
 * holds gap entries that break the curves and event marks tied to times. `Range` and `Nearest`
 * turn times into indices, where index 0 is always the oldest kept sample. `TrendCsv` exports a
 * time window as text.
 */
#include "trend/TrendHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kv8::trend {
namespace {

// The series names and units become the CSV header columns, as "Position [imp]".
std::vector<SeriesInfo> TwoSeries() {
  return {{"Position", "imp"}, {"Speed", "rpm"}};
}

TEST(TrendHistoryTest, KeepsSamplesInOrderAndDropsTheOldestWhenFull) {
  // A capacity of 3 with five adds at times 0, 0.2 … 0.8 keeps the last three, 0.4, 0.6 and 0.8.
  TrendHistory history(TwoSeries(), 3);
  for (int i = 0; i < 5; ++i) {
    const double values[] = {100.0 * i, -1.0 * i};
    ASSERT_TRUE(history.Add(0.2 * i, values));
  }
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_DOUBLE_EQ(history.TimeAt(0), 0.4);
  // Index 0 is the sample added when i is 2, so its first value is 100 × 2.
  EXPECT_DOUBLE_EQ(history.ValueAt(0, 0), 200.0);
  EXPECT_DOUBLE_EQ(history.TimeAt(2), 0.8);
  EXPECT_DOUBLE_EQ(history.ValueAt(2, 1), -4.0);
}

// Each refused add leaves the history as it was, so only the first sample counts.
TEST(TrendHistoryTest, RefusesWhatWouldBreakTheTimeAxis) {
  TrendHistory history(TwoSeries(), 10);
  const double two[] = {1, 2};
  const double one[] = {1};
  EXPECT_TRUE(history.Add(1.0, two));
  EXPECT_FALSE(history.Add(0.5, two));  // earlier than the last
  // The value span must have exactly one value per series; one value for two series is refused.
  EXPECT_FALSE(history.Add(2.0, one));  // a value missing
  EXPECT_FALSE(history.Add(NAN, two));
  // A gap also obeys the time order; 0.9 lies before the sample at 1.0.
  EXPECT_FALSE(history.AddGap(0.9));
  EXPECT_EQ(history.Size(), 1u);
}

TEST(TrendHistoryTest, AGapBreaksEveryCurveOnceAndIsNeverAValue) {
  TrendHistory history(TwoSeries(), 10);
  const double values[] = {5, 6};
  history.Add(0.0, values);
  history.AddGap(0.2);
  // A gap that directly follows a gap adds nothing, so the size is 3: sample, gap, sample.
  history.AddGap(0.4);  // the link stays lost: still one break
  history.Add(0.6, values);
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_FALSE(history.IsGap(0));
  EXPECT_TRUE(history.IsGap(1));
  // Reading a value at a gap gives NaN and never a number.
  EXPECT_TRUE(std::isnan(history.ValueAt(1, 0)));
  EXPECT_FALSE(history.IsGap(2));
}

TEST(TrendHistoryTest, RangeAndNearestFindSamplesAcrossTheRingsWrap) {
  // Capacity 4 after six adds keeps times 0.75 to 1.5 at indices 0 to 3.
  TrendHistory history(TwoSeries(), 4);
  for (int i = 1; i <= 6; ++i) {  // keeps 0.75, 1.0, 1.25, 1.5, wrapped in the ring
    const double values[] = {double(i), 0};
    history.Add(0.25 * i, values);
  }
  struct Case {
    double from, to;
    size_t first, last;
  };
  // `Range` returns a half-open index pair with both ends of the time window included. 0.9 to 1.25
  // gives indices 1 and 2, so the pair is (1, 3). Windows wholly before or after the kept samples
  // give empty pairs at 0 or at 4.
  for (const Case& c : {Case{0.0, 10.0, 0, 4}, Case{0.9, 1.25, 1, 3}, Case{1.0, 1.0, 1, 2},
                        Case{2.0, 3.0, 4, 4}, Case{0.0, 0.5, 0, 0}}) {
    EXPECT_EQ(history.Range(c.from, c.to), std::make_pair(c.first, c.last))
        << c.from << ".." << c.to;
  }
  EXPECT_EQ(history.Nearest(0.0), 0u);
  // 1.1 lies 0.1 from 1.0 and 0.15 from 1.25, so index 1 wins; at 1.15 the distances swap, so
  // index 2 wins.
  EXPECT_EQ(history.Nearest(1.1), 1u);
  EXPECT_EQ(history.Nearest(1.15), 2u);
  // A time past the newest sample goes to the last index.
  EXPECT_EQ(history.Nearest(9.0), 3u);
  // An empty history has no nearest sample.
  EXPECT_FALSE(TrendHistory(TwoSeries(), 2).Nearest(1.0).has_value());
}

TEST(TrendHistoryTest, MarksGoWithTheSamplesTheyBelongTo) {
  // With capacity 2, the add at 0.4 drops the sample at 0.0. The mark at 0.1, now older than the
  // oldest sample, goes with it.
  TrendHistory history(TwoSeries(), 2);
  const double values[] = {0, 0};
  history.Add(0.0, values);
  history.Mark(0.1, TrendEvent::Jog);
  history.Add(0.2, values);
  history.Mark(0.3, TrendEvent::LinkLost);
  history.Add(0.4, values);  // 0.0 goes, and the jog mark before 0.2 with it
  ASSERT_EQ(history.Marks().size(), 1u);
  EXPECT_EQ(history.Marks().front().event, TrendEvent::LinkLost);
  // `Clear` empties the samples and the marks together.
  history.Clear();
  EXPECT_TRUE(history.Empty());
  EXPECT_TRUE(history.Marks().empty());
}

// Parses the export back: the numbers must be the very values the history holds.
TEST(TrendCsvTest, ExportsTheRangeAtFullResolutionAndReadsBackExactly) {
  TrendHistory history(TwoSeries(), 100);
  const std::vector<std::vector<double>> rows = {
      {0.1, 2147483647, -3000.25}, {0.30000000000000004, -2147483648, 1e-7}, {0.5, 0, 0}};
  history.Add(rows[0][0], std::vector<double>{rows[0][1], rows[0][2]});
  history.Add(rows[1][0], std::vector<double>{rows[1][1], rows[1][2]});
  history.AddGap(0.4);
  history.Add(rows[2][0], std::vector<double>{rows[2][1], rows[2][2]});

  // The window 0 to 1 covers all four entries, including the gap.
  const std::string csv = TrendCsv(history, 0.0, 1.0);
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "time [s],Position [imp],Speed [rpm]");
  std::vector<std::string> lines;
  while (std::getline(in, line))
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  // A gap row keeps its time and leaves every value cell empty.
  EXPECT_EQ(lines[2], "0.4,,");
  for (size_t r : {0u, 1u}) {
    std::istringstream cells(lines[r]);
    std::string cell;
    for (double expected : rows[r]) {
      std::getline(cells, cell, ',');
      // The values are compared exactly, not within a tolerance, so the export must print enough
      // digits to read back the same double.
      EXPECT_EQ(std::stod(cell), expected) << lines[r];
    }
  }
  // The visible range only.
  EXPECT_EQ(TrendCsv(history, 0.45, 0.6), "time [s],Position [imp],Speed [rpm]\n0.5,0,0\n");
}

}  // namespace
}  // namespace kv8::trend
