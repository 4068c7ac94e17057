#pragma once

#include <memory>
#include <string>

#include "diagnostics/LogFileSeam.h"
#include "diagnostics/LogLine.h"

namespace kv8::diagnostics {

// The traffic log file, an interface that other people's scripts read: one time-stamped line per
// frame, an empty line after each reply, CR LF line ends on every platform.
class LogFile {
 public:
  explicit LogFile(LogFileSeam& seam) : seam_(&seam) {}

  // Closes any open file; later opens go through `seam`.
  void UseSeam(LogFileSeam& seam);

  // Opens `path` emptied; false when it cannot be opened.
  bool Open(const std::string& path);
  void Close() { stream_.reset(); }
  bool IsOpen() const { return stream_ != nullptr; }

  // Writes one frame's entry as a single write; false when the write failed.
  bool WriteFrame(const TimeOfDay& time, const std::string& logLine, int direction);

 private:
  LogFileSeam* seam_;
  std::unique_ptr<LogFileStream> stream_;
};

}  // namespace kv8::diagnostics
