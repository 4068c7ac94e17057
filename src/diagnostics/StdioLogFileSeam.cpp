#include <cstdio>

#include "diagnostics/LogFileSeam.h"
#include "platform/Files.h"

namespace kv8::diagnostics {
namespace {

class StdioLogFileStream final : public LogFileStream {
 public:
  explicit StdioLogFileStream(platform::OpenFile file) : file_(std::move(file)) {}

  bool Write(std::string_view bytes) override {
    // Flushed at once: a crash of the tool must not lose a line already shown. A full disk is
    // often reported only by the flush.
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    const bool flushed = std::fflush(file_.get()) == 0;
    return written == bytes.size() && flushed;
  }

 private:
  platform::OpenFile file_;
};

}  // namespace

std::unique_ptr<LogFileStream> StdioLogFileSeam::OpenEmptied(const std::string& path) {
  // Binary: the line ends are written as CR LF by the log file itself, the same on every
  // platform.
  platform::OpenFile file = platform::OpenLogTarget(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioLogFileStream>(std::move(file));
}

}  // namespace kv8::diagnostics
