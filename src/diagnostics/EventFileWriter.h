#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/EventFiles.h"

namespace kv8::diagnostics {

// Writes the event log's rows to the day's file on a thread of its own: the tool thread hands a
// row over and goes on, whatever the disk does. Each row is in its file (closed, so a crash of
// the tool keeps it) before the next is taken. A row that cannot be written is dropped; the
// writer goes on with the next, and says that a write failed until the end of the run.
class EventFileWriter {
 public:
  explicit EventFileWriter(std::filesystem::path folder, EventFileLimits limits = {});
  // Writes what was handed over, then ends the thread.
  ~EventFileWriter();
  EventFileWriter(const EventFileWriter&) = delete;
  EventFileWriter& operator=(const EventFileWriter&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // `row` without its line end, for the file of the local `date` ("2026-12-15").
  void Append(std::string date, std::string row);
  // The file of the first write that failed; empty while none has.
  std::string FailedFile() const;
  // Waits until every row handed over has been written or dropped.
  void Drain();

 private:
  struct Pending {
    std::string date;
    std::string row;
  };
  void Run();
  void Write(const std::vector<Pending>& rows);

  const std::filesystem::path folder_;
  const EventFileLimits limits_;
  // The writer thread's own: the date of its file and the bytes of all files.
  std::string currentDate_;
  uintmax_t totalBytes_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Pending> queue_;
  bool writing_ = false;
  bool ending_ = false;
  std::string failedFile_;
  std::thread thread_;
};

}  // namespace kv8::diagnostics
