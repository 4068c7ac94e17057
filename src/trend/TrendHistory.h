#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The trend's history on the tool side: every sample the operating cycle accepted, with its
// time, kept in a fixed ring so that memory stays flat however long the trend stays open.
namespace kv8::trend {

// One hour at 40 samples a second.
inline constexpr size_t kTrendCapacity = 150000;

// A series as the export and the axes name it.
struct SeriesInfo {
  std::string name;
  std::string unit;
};

// What the technician or the link did, marked on the time axis; Other is any other event of the
// event log (a parameter written, a store, test mode, …).
enum class TrendEvent : uint8_t { Jog, Start, Stop, Emergency, Alarm, LinkLost, LinkBack, Other };

struct TrendMark {
  double seconds = 0;
  TrendEvent event = TrendEvent::Start;
  // The event as the event log tells it (kind and caption), on one line; may be empty.
  std::string label;
};

class TrendHistory {
 public:
  TrendHistory(std::vector<SeriesInfo> series, size_t capacity = kTrendCapacity);

  const std::vector<SeriesInfo>& Series() const { return series_; }
  size_t Capacity() const { return capacity_; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // One value per series at `seconds`. Samples come in time order: one earlier than the last,
  // or with the wrong number of values, is refused. When the ring is full the oldest goes.
  bool Add(double seconds, std::span<const double> values);
  // A reply that did not come, or a lost link: no series has a value there, so the curves break
  // instead of joining over it. Never a repeated or made-up value.
  bool AddGap(double seconds);
  // Marks older than the oldest sample go with it.
  void Mark(double seconds, TrendEvent event, std::string label = {});
  void Clear();

  // The i-th oldest sample's time and values; a gap's values are NaN.
  double TimeAt(size_t index) const;
  double ValueAt(size_t index, size_t series) const;
  bool IsGap(size_t index) const;
  // The samples with from <= time <= to, as [first, last) of the indices above.
  std::pair<size_t, size_t> Range(double from, double to) const;
  // The sample nearest to `seconds`, for a cursor that reads raw values; none when empty.
  std::optional<size_t> Nearest(double seconds) const;
  const std::deque<TrendMark>& Marks() const { return marks_; }
  // How many samples (gaps too) and marks ever came, cleared or dropped ones included: a reader
  // that remembers them knows which of the newest it has not seen.
  uint64_t SamplesMade() const { return samplesMade_; }
  uint64_t MarksMade() const { return marksMade_; }

 private:
  size_t Slot(size_t index) const { return (first_ + index) % capacity_; }
  void Push(double seconds, std::span<const double> values);

  std::vector<SeriesInfo> series_;
  size_t capacity_;
  size_t first_ = 0;
  size_t size_ = 0;
  std::vector<double> times_;
  std::vector<double> values_;  // capacity_ rows of series_.size() values
  std::deque<TrendMark> marks_;
  uint64_t samplesMade_ = 0;
  uint64_t marksMade_ = 0;
};

// The samples with from <= time <= to at full resolution: a header with every series' name and
// unit, then one row per sample, time first, a gap's cells empty. Numbers as the shortest text
// that reads back as the same double.
std::string TrendCsv(const TrendHistory& history, double from, double to);

}  // namespace kv8::trend
