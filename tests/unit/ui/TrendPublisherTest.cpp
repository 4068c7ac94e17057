/*
 * Checks how TrendPublisher hands trend history to a change-feed consumer. The fixture keeps the
 * real history and a second TrendHistory, copy, built only from drained changes. Consume applies
 * SamplesCleared and SamplesAdded rows in drain order. ExpectCopyMatches then compares both
 * histories as CSV and by mark count. The tests cover an absent consumer, the first full send,
 * batching of many samples into one change, ring overflow, clearing, and re-attaching.
 */
#include "ui/TrendPublisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Form.h"
#include "trend/TrendRows.h"

namespace kv8::ui {
namespace {

using forms::Property;
using Rows = std::vector<std::string>;

// The consumer's side: what it would draw from, fed only from the drained changes.
class TrendPublisherTest : public ::testing::Test {
 protected:
  // History and copy share this single series, so their CSV output can be compared directly.
  static std::vector<trend::SeriesInfo> OneSeries() { return {{"Speed", "rpm"}}; }

  // A failed ASSERT here returns only from this helper, not from the test.
  void AddSample(double seconds, double value) {
    const double values[] = {value};
    ASSERT_TRUE(history.Add(seconds, values));
  }

  // Applies one drained batch to the copy; returns how many row changes it held.
  int Consume() {
    int rowChanges = 0;
    for (const forms::PropertyChange& change : feed.Drain()) {
      // A clear is applied before any rows that follow it in the same batch.
      if (change.property == Property::SamplesCleared) copy.Clear();
      if (change.property != Property::SamplesAdded) continue;
      ++rowChanges;
      // std::get throws if a SamplesAdded change does not carry a vector of strings.
      for (const std::string& row : std::get<Rows>(change.value))
        EXPECT_TRUE(trend::AddRow(copy, row)) << row;
    }
    return rowChanges;
  }

  void ExpectCopyMatches() {
    // The wide time window takes in every sample and mark the tests add, whose times run from 0 to
    // 11.
    EXPECT_EQ(trend::TrendCsv(copy, -1e9, 1e9), trend::TrendCsv(history, -1e9, 1e9));
    EXPECT_EQ(copy.Marks().size(), history.Marks().size());
  }

  forms::ChangeFeed feed;
  forms::Form form{"Form3", feed};
  forms::Control& plot = form.Declare("Chart1", forms::ControlKind::Chart, "");
  // Capacity 5: after 12 samples only the last 5 remain, which the overflow test relies on.
  trend::TrendHistory history{OneSeries(), 5};
  trend::TrendHistory copy{OneSeries(), 5};
  TrendPublisher publisher{history, plot, feed};
};

// With no consumer attached, Publish leaves nothing in the feed.
TEST_F(TrendPublisherTest, NothingIsKeptForAConsumerThatIsNotThere) {
  AddSample(0.0, 1);
  publisher.Publish();
  EXPECT_TRUE(feed.Drain().empty());
}

TEST_F(TrendPublisherTest, AConsumerGetsTheWholeHistoryFirstThenOnlyWhatIsNew) {
  AddSample(0.0, 1);
  history.Mark(0.1, trend::TrendEvent::Start);
  publisher.Publish();  // nobody there yet
  feed.Attach([] {});
  AddSample(0.2, 2);
  publisher.Publish();
  // A single change delivers the pre-attach sample, the mark and the new sample. The match check
  // shows that the whole history arrived.
  EXPECT_EQ(Consume(), 1);
  ExpectCopyMatches();

  // Many ticks' samples, one change; a gap and a mark among them.
  for (int tick = 0; tick < 3; ++tick) {
    AddSample(1.0 + tick, 10.0 + tick);
    publisher.Publish();
  }
  ASSERT_TRUE(history.AddGap(4.0));
  history.Mark(4.0, trend::TrendEvent::LinkLost);
  publisher.Publish();
  publisher.Publish();  // nothing new: nothing more
  // Three ticks of samples, a gap and a mark still arrive as one change, because the final empty
  // Publish adds none.
  EXPECT_EQ(Consume(), 1);
  ExpectCopyMatches();
}

TEST_F(TrendPublisherTest, SamplesTheRingDroppedBeforeTheyWereSentAreNotInventedBack) {
  feed.Attach([] {});
  publisher.Publish();
  Consume();
  // Times 0 to 11 go into a ring of 5, so only samples 7 to 11 are left to send.
  for (int i = 0; i < 12; ++i)
    AddSample(i, i);
  publisher.Publish();
  Consume();
  ASSERT_EQ(copy.Size(), 5u);
  ExpectCopyMatches();
}

TEST_F(TrendPublisherTest, ClearingEmptiesTheCopyAndAConsumerComingBackStartsOver) {
  feed.Attach([] {});
  AddSample(0.0, 1);
  AddSample(0.2, 2);
  publisher.Publish();
  Consume();
  history.Clear();
  publisher.Cleared();
  AddSample(0.4, 3);
  publisher.Publish();
  Consume();
  ASSERT_EQ(copy.Size(), 1u);
  ExpectCopyMatches();

  // Samples published while detached are not queued. After re-attaching, the cleared copy must
  // again match the full history, so the next Publish resends everything.
  feed.Detach();
  AddSample(0.6, 4);
  publisher.Publish();
  feed.Attach([] {});
  copy.Clear();  // a new consumer has nothing yet
  AddSample(0.8, 5);
  publisher.Publish();
  Consume();
  ExpectCopyMatches();
}

}  // namespace
}  // namespace kv8::ui
