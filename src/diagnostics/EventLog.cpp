/*
 * Records each event once: the time and drive are taken now, the text is looked up now, the row
 * goes to the file writer, and the event is kept in a bounded deque for the window.
 */
#include "diagnostics/EventLog.h"

#include <utility>

namespace kv8::diagnostics {

EventLog::EventLog(const std::string& folder, EventFileLimits limits) {
  if (!folder.empty()) writer_ = std::make_unique<EventFileWriter>(folder, limits);
}

void EventLog::Record(std::string_view kind, std::string code, std::string textKey,
                      std::string oldValue, std::string newValue) {
  // Read once, so the row's time and the file it goes to always share the same date.
  const EventTime time = Now();
  DriveEvent event{
      .time = time.iso,
      .drive = Drive ? Drive() : EventDrive{},
      .kind = std::string(kind),
      .code = std::move(code),
      .text = TextOf(textKey),
      .oldValue = std::move(oldValue),
      .newValue = std::move(newValue),
      .textKey = std::move(textKey),
  };
  // The row is built before the event is moved into the deque.
  if (writer_) writer_->Append(time.date, EventCsvRow(event));
  events_.push_back(std::move(event));
  // Only one event is added per call, so dropping one from the front holds the deque at
  // kKeptEvents, losing the oldest.
  if (events_.size() > kKeptEvents) events_.pop_front();
  // Called after the event is stored, so the handler sees it in Events().
  if (Added) Added();
}

}  // namespace kv8::diagnostics
