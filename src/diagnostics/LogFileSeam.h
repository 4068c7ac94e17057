#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kv8::diagnostics {

// An open log file. Write hands the bytes on as they are (no line-end translation) and pushes
// them out of the process before it returns; false when any of them may not have been written.
class LogFileStream {
 public:
  virtual ~LogFileStream() = default;
  virtual bool Write(std::string_view bytes) = 0;
};

// Where log files are opened: the standard library's files, or a fake in tests that fails on
// demand (a full disk, a removed medium).
class LogFileSeam {
 public:
  virtual ~LogFileSeam() = default;
  // Opens the file for writing, emptying it; nullptr when it cannot be opened. Closing is
  // dropping the stream.
  virtual std::unique_ptr<LogFileStream> OpenEmptied(const std::string& path) = 0;
};

// Files of the standard C library, opened as a log target may be: a regular file, a new name or
// a character device; a named pipe or a socket is refused (opening one blocks until a reader
// comes).
class StdioLogFileSeam final : public LogFileSeam {
 public:
  std::unique_ptr<LogFileStream> OpenEmptied(const std::string& path) override;
};

}  // namespace kv8::diagnostics
