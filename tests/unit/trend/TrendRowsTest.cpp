/*
 * Checks the text row form of a trend history. `SampleRow` and `MarkRow` write one sample, gap or
 * mark as a line, and `AddRow` parses such a line into another history. A line that does not match
 * the form is refused and adds nothing. Feeding every row into a fresh history must rebuild an
 * equal history, down to the bits of each value.
 */
#include "trend/TrendRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kv8::trend {
namespace {

std::vector<SeriesInfo> TwoRowSeries() {
  return {{"Position", "imp"}, {"Speed", "rpm"}};
}

// The copy has the same series and enough capacity, so nothing is dropped on the way.
TEST(TrendRowsTest, ACopyFedWithTheRowsHoldsExactlyWhatTheHistoryHolds) {
  TrendHistory history(TwoRowSeries(), 100);
  // Values whose shortest decimal text is long, tiny, huge or negative zero.
  const double first[] = {0.1 + 0.2, -1.0 / 3.0};
  // 5e-324 is the smallest positive double; -0.0 checks that the sign of zero is kept.
  const double second[] = {5e-324, -0.0};
  const double third[] = {1.7976931348623157e308, 2147483647.0};
  ASSERT_TRUE(history.Add(1000.123456789, first));
  history.Mark(1000.2, TrendEvent::Jog);
  ASSERT_TRUE(history.AddGap(1000.4));
  ASSERT_TRUE(history.Add(1000.6, second));
  // A second sample at the same time is accepted; only an earlier time is refused.
  ASSERT_TRUE(history.Add(1000.6, third));
  history.Mark(1000.6, TrendEvent::LinkBack);

  TrendHistory copy(TwoRowSeries(), 100);
  for (size_t i = 0; i < history.Size(); ++i)
    ASSERT_TRUE(AddRow(copy, SampleRow(history, i))) << SampleRow(history, i);
  // The marks are fed after all the samples, yet they are accepted although the first mark is
  // older than the newest sample.
  for (const TrendMark& mark : history.Marks())
    ASSERT_TRUE(AddRow(copy, MarkRow(mark))) << MarkRow(mark);

  ASSERT_EQ(copy.Size(), history.Size());
  for (size_t i = 0; i < history.Size(); ++i) {
    EXPECT_EQ(copy.TimeAt(i), history.TimeAt(i));
    EXPECT_EQ(copy.IsGap(i), history.IsGap(i));
    for (size_t s = 0; s < 2; ++s) {
      const double want = history.ValueAt(i, s);
      const double got = copy.ValueAt(i, s);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(got, want);
        // `EXPECT_EQ` treats -0.0 and 0.0 as equal, so the sign is checked on its own.
        EXPECT_EQ(std::signbit(got), std::signbit(want));
      }
    }
  }
  ASSERT_EQ(copy.Marks().size(), 2u);
  EXPECT_EQ(copy.Marks()[0].event, TrendEvent::Jog);
  EXPECT_EQ(copy.Marks()[1].seconds, 1000.6);
  EXPECT_EQ(copy.Marks()[1].event, TrendEvent::LinkBack);
  // Equal CSV exports confirm that the copy matches on every row the history exports.
  EXPECT_EQ(TrendCsv(copy, 0, 2000), TrendCsv(history, 0, 2000));
}

TEST(TrendRowsTest, RowsThatDoNotFitAreRefusedAndAddNothing) {
  const char* const kBadRows[] = {
      "",          "s",        "x 1 2 3", "s 1 2",      // a value missing
      "s 1 2 3 4",                                      // one too many
      "s  1 2 3",  "s 1 2 3 ", "s 1,2 3", "s 1 2 abc",  // not numbers as written
      "g",         "g 1 2",    "m 1",     "m 1 8",      // no such event
      "m 1 -1",    "m 1 0.5",  "m inf 0", "s inf 1 2", "S 1 2 3",
  };
  // Each row gets a fresh history, so a refusal is judged on its own. The list shows that fields
  // are split by single spaces only, with no trailing space and no commas. An infinite time, a
  // lowercase kind letter and the right field count are all required.
  for (const char* row : kBadRows) {
    TrendHistory history(TwoRowSeries(), 10);
    EXPECT_FALSE(AddRow(history, row)) << '"' << row << '"';
    EXPECT_TRUE(history.Empty()) << row;
    EXPECT_TRUE(history.Marks().empty()) << row;
  }
}

TEST(TrendRowsTest, ARowOlderThanTheCopysNewestIsRefused) {
  TrendHistory history(TwoRowSeries(), 10);
  // The row form is the kind letter, then the time, then one value per series.
  ASSERT_TRUE(AddRow(history, "s 2 1 1"));
  EXPECT_FALSE(AddRow(history, "s 1 1 1"));
  // A gap row is held to the same time order as a sample row.
  EXPECT_FALSE(AddRow(history, "g 1"));
  EXPECT_EQ(history.Size(), 1u);
}

// A mark's label travels with it as one field of one row: a line end or tab in it becomes a blank.
TEST(TrendRowsTest, MarkLabelTravelsWholeOnOneLine) {
  TrendHistory history(TwoSeries());
  // Non-ASCII text and symbols must survive the row form byte for byte.
  history.Mark(3.5, TrendEvent::Other, "Parametro: Velocità di jog [rpm] 300 → 700");
  history.Mark(4.0, TrendEvent::Alarm, "Allarme 3:\tErrore\ndi inseguimento");
  TrendHistory copy(TwoSeries());
  for (const TrendMark& mark : history.Marks())
    ASSERT_TRUE(AddRow(copy, MarkRow(mark))) << MarkRow(mark);
  ASSERT_EQ(copy.Marks().size(), 2u);
  EXPECT_EQ(copy.Marks()[0].event, TrendEvent::Other);
  EXPECT_EQ(copy.Marks()[0].label, "Parametro: Velocità di jog [rpm] 300 → 700");
  // The tab and the newline each become a single space, so the label stays one field of one line.
  EXPECT_EQ(copy.Marks()[1].label, "Allarme 3: Errore di inseguimento");
  EXPECT_EQ(MarkRow(copy.Marks()[1]).find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kv8::trend
