#pragma once

#include <cstdint>

#include "forms/ChangeFeed.h"
#include "forms/Control.h"
#include "trend/TrendHistory.h"

namespace kv8::ui {

// Hands what the trend's history gained to the plot control as rows, in one change each time it
// is asked (once per tick), and only while a consumer takes the feed: without one nothing is
// recorded and nothing is kept waiting. A consumer that attaches gets the whole history first.
class TrendPublisher {
 public:
  TrendPublisher(const trend::TrendHistory& history, forms::Control& plot,
                 const forms::ChangeFeed& feed)
      : history_(history), plot_(plot), feed_(feed) {}

  void Publish();
  // The history was just cleared: the consumer's copy goes too.
  void Cleared();

 private:
  const trend::TrendHistory& history_;
  forms::Control& plot_;
  const forms::ChangeFeed& feed_;
  bool inStep_ = false;
  uint64_t samplesSent_ = 0;
  uint64_t marksSent_ = 0;
};

}  // namespace kv8::ui
