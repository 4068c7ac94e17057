/*
 * Checks ChangeFeed, which collects the property changes made through a Form's controls into
 * batches that a consumer drains. A Form reports each real change to its feed. The feed puts a
 * later value for the same control and property in the earlier entry's place, keeps memo line
 * operations as separate entries, and joins a chart's added rows until a clear. It calls the
 * attached callback once, when a batch gets its first entry. The last test drains on one thread
 * while another thread writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "forms/Form.h"

namespace kv8::forms {
namespace {

class ChangeFeedTest : public ::testing::Test {
 protected:
  ChangeFeedTest() {
    // The callback only counts calls, so the tests can check that it runs once per batch rather
    // than once per change.
    feed.Attach([this] { ++notifications; });
  }

  ChangeFeed feed;
  Form form{"Form1", feed};
  int notifications = 0;
};

TEST_F(ChangeFeedTest, NothingIsRecordedWithoutAConsumer) {
  // No consumer is attached to this feed, so the change below leaves nothing to drain.
  ChangeFeed detached;
  Form other("Form1", detached);
  other.Declare("Label53", ControlKind::Label, "").SetText("12");
  EXPECT_TRUE(detached.Drain().empty());
}

TEST_F(ChangeFeedTest, OnlyRealChangesAreFed) {
  Control& label = form.Declare("Label53", ControlKind::Label, "");
  Control& lamp = form.Declare("Shape22", ControlKind::Shape, "");
  // Draining here clears whatever the declarations themselves recorded, so the checks below see
  // only the setter calls.
  feed.Drain();

  // Each of these equals the control's starting value: a Label's empty text, a Shape's colour None
  // and a visible control, so none is recorded.
  label.SetText("");           // unchanged
  lamp.SetColor(Color::None);  // unchanged
  label.SetVisible(true);      // unchanged
  EXPECT_TRUE(feed.Drain().empty());

  lamp.SetColor(Color::Lime);
  auto batch = feed.Drain();
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].form, "Form1");
  EXPECT_EQ(batch[0].control, "Shape22");
  EXPECT_EQ(batch[0].property, Property::Color);
  EXPECT_EQ(std::get<Color>(batch[0].value), Color::Lime);
}

TEST_F(ChangeFeedTest, ALaterValueReplacesTheEarlierInTheSameBatchAtItsPlace) {
  Control& label = form.Declare("Label53", ControlKind::Label, "");
  Control& lamp = form.Declare("Shape22", ControlKind::Shape, "");
  feed.Drain();
  notifications = 0;

  label.SetText("1");
  lamp.SetColor(Color::Lime);
  label.SetText("2");
  lamp.SetColor(Color::Yellow);

  // Label53's "2" takes the place of "1" at index 0 and Yellow takes the place of Lime at index 1,
  // so the order follows each key's first change.
  auto batch = feed.Drain();
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0].control, "Label53");
  EXPECT_EQ(std::get<std::string>(batch[0].value), "2");
  EXPECT_EQ(std::get<Color>(batch[1].value), Color::Yellow);
  EXPECT_EQ(notifications, 1);  // one per batch

  // The previous drain started a new batch, so this first change notifies again.
  label.SetText("3");
  EXPECT_EQ(notifications, 2);
}

TEST_F(ChangeFeedTest, MemoOperationsKeepEveryEntryInOrder) {
  Control& memo = form.Declare("Memo1", ControlKind::Memo, "");
  feed.Drain();
  memo.AddLine("a");
  memo.ClearLines();
  memo.AddLine("b");
  memo.AddLine("b");

  // Four entries: the line operations are not merged here, and the clear is recorded as the Lines
  // property with an empty list.
  auto batch = feed.Drain();
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_EQ(batch[0].property, Property::LineAdded);
  EXPECT_EQ(batch[1].property, Property::Lines);
  EXPECT_TRUE(std::get<std::vector<std::string>>(batch[1].value).empty());
  EXPECT_EQ(std::get<std::string>(batch[3].value), "b");
}

TEST_F(ChangeFeedTest, APlotsRowsJoinIntoOneChangePerBatchUntilItIsCleared) {
  Control& plot = form.Declare("Chart1", ControlKind::Chart, "");
  Control& other = form.Declare("Chart2", ControlKind::Chart, "");
  Control& label = form.Declare("Label1", ControlKind::Label, "");
  feed.Drain();

  plot.AddSamples({"s 1 1"});
  label.SetText("tick");
  plot.AddSamples({"s 2 2", "g 3"});
  other.AddSamples({"s 9 9"});
  plot.AddSamples({});  // nothing to say, nothing recorded
  plot.ClearSamples();
  plot.AddSamples({"s 4 4"});
  plot.AddSamples({"m 4 0"});

  // Expected order: Chart1's joined rows at the place of its first add, then Label1, Chart2, the
  // clear, and Chart1's rows after the clear; the empty AddSamples adds nothing.
  auto batch = feed.Drain();
  ASSERT_EQ(batch.size(), 5u);
  EXPECT_EQ(batch[0].property, Property::SamplesAdded);
  EXPECT_EQ(std::get<std::vector<std::string>>(batch[0].value),
            (std::vector<std::string>{"s 1 1", "s 2 2", "g 3"}));
  EXPECT_EQ(batch[1].control, "Label1");
  EXPECT_EQ(batch[2].control, "Chart2");
  EXPECT_EQ(batch[3].property, Property::SamplesCleared);
  // Rows after the clearing must not join the rows before it.
  EXPECT_EQ(batch[4].property, Property::SamplesAdded);
  EXPECT_EQ(std::get<std::vector<std::string>>(batch[4].value),
            (std::vector<std::string>{"s 4 4", "m 4 0"}));

  // The next batch starts afresh.
  plot.AddSamples({"s 5 5"});
  batch = feed.Drain();
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(std::get<std::vector<std::string>>(batch[0].value).size(), 1u);
}

TEST(ChangeFeedThreads, BatchesProducedOnOneThreadArriveWholeAndInOrderOnAnother) {
  constexpr int kLines = 5000;
  ChangeFeed feed;
  Form form("Form2", feed);
  Control& memo = form.Declare("Memo1", ControlKind::Memo, "");
  Control& counter = form.Declare("Label1", ControlKind::Label, "");

  std::mutex mutex;
  std::condition_variable available;
  bool pending = false;
  // The callback only raises a flag under the mutex. The consumer clears the flag before it
  // drains, so a notification that comes during a drain is seen at the next wait and no batch is
  // left waiting.
  feed.Attach([&] {
    std::lock_guard lock(mutex);
    pending = true;
    available.notify_one();
  });

  std::thread producer([&] {
    for (int i = 0; i < kLines; ++i) {
      memo.AddLine(std::to_string(i));
      counter.SetText(std::to_string(i));
    }
  });

  std::vector<std::string> lines;
  std::string lastCounter;
  int batches = 0;
  // Counter texts merge within a batch, so only lines can be counted; the loop ends once every
  // line has arrived.
  while (static_cast<int>(lines.size()) < kLines) {
    {
      std::unique_lock lock(mutex);
      available.wait(lock, [&] { return pending; });
      pending = false;
    }
    auto batch = feed.Drain();
    if (!batch.empty()) ++batches;
    for (auto& change : batch) {
      if (change.property == Property::LineAdded) {
        lines.push_back(std::get<std::string>(change.value));
      } else if (change.property == Property::Text) {
        lastCounter = std::get<std::string>(change.value);
      }
    }
  }
  producer.join();
  // The producer's last SetText can land after the drain that brought the last line, so one more
  // drain after the join picks it up.
  for (auto& change : feed.Drain()) {
    if (change.property == Property::Text) lastCounter = std::get<std::string>(change.value);
  }

  ASSERT_EQ(lines.size(), static_cast<size_t>(kLines));
  for (int i = 0; i < kLines; ++i)
    EXPECT_EQ(lines[static_cast<size_t>(i)], std::to_string(i));
  EXPECT_EQ(lastCounter, std::to_string(kLines - 1));
  EXPECT_GE(batches, 1);
}

}  // namespace
}  // namespace kv8::forms
