#pragma once

#include <memory>
#include <string>

#include "diagnostics/LogFileSeam.h"

namespace kv8::diagnostics {

// Log files kept in memory; writes fail once the medium is full or gone.
class FakeLogFileSeam final : public LogFileSeam {
 public:
  std::unique_ptr<LogFileStream> OpenEmptied(const std::string& path) override {
    if (refuseOpen) return nullptr;
    lastPath = path;
    contents.clear();
    return std::make_unique<Stream>(*this);
  }

  bool refuseOpen = false;
  bool writesFail = false;
  std::string lastPath;
  std::string contents;

 private:
  struct Stream final : LogFileStream {
    explicit Stream(FakeLogFileSeam& seam) : seam(seam) {}
    bool Write(std::string_view bytes) override {
      if (seam.writesFail) return false;
      seam.contents += bytes;
      return true;
    }
    FakeLogFileSeam& seam;
  };
};

}  // namespace kv8::diagnostics
