/*
 * Keeps samples in a ring. times_ holds one time per slot and values_ one row of series_.size()
 * doubles per slot; first_ is the oldest sample's slot and size_ the count, so index i lives in
 * slot (first_ + i) % capacity_. Add and AddGap check order and shape, then Push fills the next
 * slot or, once full, overwrites the oldest and drops older marks. Range bisects over indices
 * because times never decrease, and Nearest and TrendCsv both read through it.
 */
#include "trend/TrendHistory.h"

#include <utility>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kv8::trend {
namespace {

// Fills every cell of a gap's row. IsGap and TrendCsv test for it with isnan, so a sample whose
// values are all NaN also reads as a gap.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

void AppendNumber(std::string& text, double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

}  // namespace

TrendHistory::TrendHistory(std::vector<SeriesInfo> series, size_t capacity)
    : series_(std::move(series)), capacity_(capacity) {
  // Slot divides by capacity_, so zero is refused here.
  if (capacity_ == 0) throw std::invalid_argument("a trend history holds at least one sample");
}

bool TrendHistory::Add(double seconds, std::span<const double> values) {
  if (values.size() != series_.size() || !std::isfinite(seconds)) return false;
  // A time equal to the last one is accepted; only an earlier one is refused.
  if (size_ > 0 && seconds < TimeAt(size_ - 1)) return false;
  Push(seconds, values);
  return true;
}

bool TrendHistory::AddGap(double seconds) {
  if (!std::isfinite(seconds) || (size_ > 0 && seconds < TimeAt(size_ - 1))) return false;
  // Two gaps in a row say no more than one.
  if (size_ > 0 && IsGap(size_ - 1)) return true;
  const std::vector<double> none(series_.size(), kNoValue);
  Push(seconds, none);
  return true;
}

void TrendHistory::Push(double seconds, std::span<const double> values) {
  ++samplesMade_;
  size_t slot = 0;
  if (size_ < capacity_) {
    // The ring grows to its capacity as samples come, so a history nobody fills costs nothing.
    slot = Slot(size_);
    // Until the ring is full, first_ stays 0, so slot equals size_ and the vectors grow one row at
    // a time.
    if (slot >= times_.size()) {
      if (times_.size() == times_.capacity()) {
        // Reserved storage doubles from 1024 slots up to capacity_. For 150000 that is 1024, 2048
        // … 131072, then 150000.
        const size_t grown = std::min(capacity_, std::max<size_t>(1024, 2 * times_.size()));
        times_.reserve(grown);
        values_.reserve(grown * series_.size());
      }
      times_.resize(slot + 1);
      values_.resize((slot + 1) * series_.size());
    }
    ++size_;
  } else {
    // When full, the oldest slot is overwritten and first_ moves past it. With capacity 3 and
    // first_ 0, slot 0 takes the sample, first_ becomes 1, and Slot(2) is 0 again.
    slot = first_;
    first_ = (first_ + 1) % capacity_;
  }
  times_[slot] = seconds;
  std::copy(values.begin(), values.end(),
            values_.begin() + static_cast<std::ptrdiff_t>(slot * series_.size()));
  // Runs after the write, so TimeAt(0) is already the new oldest. Only the front is checked,
  // because Mark keeps marks in arrival order.
  while (!marks_.empty() && marks_.front().seconds < TimeAt(0))
    marks_.pop_front();
}

void TrendHistory::Mark(double seconds, TrendEvent event, std::string label) {
  ++marksMade_;
  marks_.push_back({seconds, event, std::move(label)});
}

// samplesMade_ and marksMade_ are left as they are, so a reader's remembered counts still tell
// which samples are new.
void TrendHistory::Clear() {
  first_ = 0;
  size_ = 0;
  marks_.clear();
  // The memory goes too: a cleared history is as small as a new one.
  times_ = {};
  values_ = {};
}

double TrendHistory::TimeAt(size_t index) const {
  return times_[Slot(index)];
}

double TrendHistory::ValueAt(size_t index, size_t series) const {
  // Rows are stored row-major. With 3 series, series 1 of slot 2 is at 2 * 3 + 1 = 7.
  return values_[Slot(index) * series_.size() + series];
}

// With no series the row is empty and all_of gives true, so every sample counts as a gap.
bool TrendHistory::IsGap(size_t index) const {
  const auto row = values_.begin() + static_cast<std::ptrdiff_t>(Slot(index) * series_.size());
  return std::all_of(row, row + static_cast<std::ptrdiff_t>(series_.size()),
                     [](double value) { return std::isnan(value); });
}

std::pair<size_t, size_t> TrendHistory::Range(double from, double to) const {
  // Times never decrease, so both ends are found by bisection over the ring's order.
  auto lowerBound = [this](double seconds, bool inclusive) {
    size_t low = 0;
    size_t high = size_;
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const double time = TimeAt(middle);
      // With inclusive set this finds the first time >= seconds; otherwise the first time >
      // seconds. For times 1, 2, 2, 3, Range(2, 2) is [1, 3).
      if (time < seconds || (!inclusive && time <= seconds)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  };
  const size_t first = lowerBound(from, true);
  // The max turns to < from into an empty range at first, instead of last < first.
  const size_t last = std::max(first, lowerBound(to, false));
  return {first, last};
}

std::optional<size_t> TrendHistory::Nearest(double seconds) const {
  if (size_ == 0) return std::nullopt;
  const size_t after = Range(seconds, std::numeric_limits<double>::infinity()).first;
  if (after == 0) return 0;
  if (after == size_) return size_ - 1;
  // A tie goes to the earlier sample. For times 1 and 3 and seconds 2, the result is index 0.
  return seconds - TimeAt(after - 1) <= TimeAt(after) - seconds ? after - 1 : after;
}

std::string TrendCsv(const TrendHistory& history, double from, double to) {
  std::string text = "time [s]";
  for (const SeriesInfo& series : history.Series()) {
    text += ',' + series.name + " [" + series.unit + ']';
  }
  text += '\n';
  const auto [first, last] = history.Range(from, to);
  for (size_t i = first; i < last; ++i) {
    AppendNumber(text, history.TimeAt(i));
    for (size_t s = 0; s < history.Series().size(); ++s) {
      text += ',';
      const double value = history.ValueAt(i, s);
      // Any NaN value, not only a gap's, leaves its cell empty.
      if (!std::isnan(value)) AppendNumber(text, value);
    }
    text += '\n';
  }
  return text;
}

}  // namespace kv8::trend
