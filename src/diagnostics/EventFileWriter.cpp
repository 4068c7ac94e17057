/*
 * Hands event rows from the caller's thread to a writer thread through one mutex-guarded queue.
 * Append pushes and wakes the thread, Run takes the whole queue and writes it unlocked while new
 * rows gather, and Drain waits until the queue is empty and no batch is in flight. The destructor
 * sets ending_ and joins, and Run leaves only on an empty queue, so every row handed over is
 * written first.
 */
#include "diagnostics/EventFileWriter.h"

#include <utility>

namespace kv8::diagnostics {

EventFileWriter::EventFileWriter(std::filesystem::path folder, EventFileLimits limits)
    : folder_(std::move(folder)), limits_(limits), thread_([this] { Run(); }) {}

EventFileWriter::~EventFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void EventFileWriter::Append(std::string date, std::string row) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({std::move(date), std::move(row)});
  }
  wake_.notify_one();
}

std::string EventFileWriter::FailedFile() const {
  const std::lock_guard lock(mutex_);
  return failedFile_;
}

void EventFileWriter::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void EventFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;
    // Taking the whole queue leaves it empty, so Append can go on while this batch is on disk.
    std::vector<Pending> rows = std::exchange(queue_, {});
    // Set before unlocking, so Drain cannot see the empty queue and return while this batch is
    // still being written.
    writing_ = true;
    lock.unlock();
    Write(rows);
    lock.lock();
    writing_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

void EventFileWriter::Write(const std::vector<Pending>& rows) {
  // Rows of one date go in one write; a new date starts a new file and the oldest files go.
  size_t first = 0;
  while (first < rows.size()) {
    const std::string& date = rows[first].date;
    std::string text;
    size_t next = first;
    for (; next < rows.size() && rows[next].date == date; ++next) {
      text += rows[next].row;
      text += "\r\n";
    }
    // A batch's first row, or a row whose date differs from the previous one, prunes against its
    // date and resets the running total from what the files hold.
    if (date != currentDate_) {
      currentDate_ = date;
      totalBytes_ = PruneEventFiles(folder_, date, limits_);
    }
    const bool written = AppendEventRows(folder_, date, text, totalBytes_);
    // The total now includes this write, so going over keptBytes prunes again at once instead of
    // waiting for the next date.
    if (totalBytes_ > limits_.keptBytes) totalBytes_ = PruneEventFiles(folder_, date, limits_);
    if (!written) {
      const std::lock_guard lock(mutex_);
      if (failedFile_.empty()) failedFile_ = (folder_ / (date + ".csv")).string();
    }
    first = next;
  }
}

}  // namespace kv8::diagnostics
