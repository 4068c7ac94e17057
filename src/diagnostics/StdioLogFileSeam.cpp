#include <cstdio>

#include "diagnostics/LogFileSeam.h"

namespace kv8::diagnostics {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class StdioLogFileStream final : public LogFileStream {
 public:
  explicit StdioLogFileStream(std::FILE* file) : file_(file) {}

  bool Write(std::string_view bytes) override {
    // Flushed at once: a crash of the tool must not lose a line already shown. A full disk is
    // often reported only by the flush.
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    const bool flushed = std::fflush(file_.get()) == 0;
    return written == bytes.size() && flushed;
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace

std::unique_ptr<LogFileStream> StdioLogFileSeam::OpenEmptied(const std::string& path) {
  // Binary mode: the line ends are written as CR LF by the log file itself, the same on every
  // platform.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioLogFileStream>(file);
}

}  // namespace kv8::diagnostics
