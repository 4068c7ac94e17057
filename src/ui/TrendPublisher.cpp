/*
 * Turns the trend history's growth into rows for the plot control, and only while a consumer is
 * attached to the feed. The first Publish after attaching empties the plot and sends the whole
 * history; later calls send only the samples and marks made since the last call, judged by the
 * history's running made-counters. Cleared moves those counters to now and empties the plot.
 */
#include "ui/TrendPublisher.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "trend/TrendRows.h"

namespace kv8::ui {

void TrendPublisher::Publish() {
  if (!feed_.Attached()) {
    inStep_ = false;
    return;
  }
  // Samples that the ring dropped before they were sent are gone for the copy too: its ring is
  // no larger.
  size_t samples = history_.Size();
  size_t marks = history_.Marks().size();
  if (inStep_) {
    // Example: 1000 samples made, 990 sent, a ring of 500 gives 10 rows, indices 490 to 499; with
    // 700 made since, the cap sends all 500.
    samples = static_cast<size_t>(
        std::min<uint64_t>(history_.SamplesMade() - samplesSent_, history_.Size()));
    marks = static_cast<size_t>(
        std::min<uint64_t>(history_.MarksMade() - marksSent_, history_.Marks().size()));
  } else {
    plot_.ClearSamples();
    inStep_ = true;
  }
  samplesSent_ = history_.SamplesMade();
  marksSent_ = history_.MarksMade();
  std::vector<std::string> rows;
  rows.reserve(samples + marks);
  for (size_t i = history_.Size() - samples; i < history_.Size(); ++i)
    rows.push_back(trend::SampleRow(history_, i));
  const auto& allMarks = history_.Marks();
  for (size_t i = allMarks.size() - marks; i < allMarks.size(); ++i)
    rows.push_back(trend::MarkRow(allMarks[i]));
  plot_.AddSamples(std::move(rows));
}

void TrendPublisher::Cleared() {
  samplesSent_ = history_.SamplesMade();
  marksSent_ = history_.MarksMade();
  plot_.ClearSamples();
}

}  // namespace kv8::ui
