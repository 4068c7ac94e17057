#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/EventFileWriter.h"
#include "diagnostics/EventRecord.h"
#include "diagnostics/EventTime.h"

namespace kv8::diagnostics {

// The event log of the run: every event in the order it happened, each handed at once to the
// writer of the day's file (when there is a folder) and kept for the events window.
class EventLog {
 public:
  // The newest events the window can show; older ones stay in the files.
  static constexpr size_t kKeptEvents = 100000;

  // `folder` empty: nothing is kept between runs (tests).
  explicit EventLog(const std::string& folder, EventFileLimits limits = {});

  // The wall clock; scenarios count from a fixed moment.
  std::function<EventTime()> Now = [] { return LocalEventTime(std::chrono::system_clock::now()); };
  // Which line and drive the events concern at this moment.
  std::function<EventDrive()> Drive;
  // A text by its key, in the caption language of the moment; the key itself when unknown.
  std::function<std::string(std::string_view key)> Text;
  // After each event.
  std::function<void()> Added;

  // One event; its text is looked up by `textKey` now, in the language of the moment.
  void Record(std::string_view kind, std::string code, std::string textKey,
              std::string oldValue = {}, std::string newValue = {});
  const std::deque<DriveEvent>& Events() const { return events_; }
  std::string TextOf(std::string_view key) const { return Text ? Text(key) : std::string(key); }
  // The file a write failed on; empty while every row went into its file (or there is none).
  std::string FailedFile() const { return writer_ ? writer_->FailedFile() : std::string(); }
  // Waits until the rows handed over are in their file (tests).
  void Drain() {
    if (writer_) writer_->Drain();
  }

 private:
  std::deque<DriveEvent> events_;
  std::unique_ptr<EventFileWriter> writer_;
};

}  // namespace kv8::diagnostics
