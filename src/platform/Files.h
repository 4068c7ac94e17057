#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv8::platform {

// What came of a file opened for reading.
struct RegularFileContents {
  bool opened = false;         // a regular file that opened for reading
  int64_t size = 0;            // its length when it opened
  std::vector<uint8_t> bytes;  // its first bytes, at most the number asked for
};

// Opens only a regular file (a symbolic link to one too): a named pipe blocks the opener until a
// writer comes and a device may never end, so neither is opened at all. The path is used as
// given (on Linux a backslash is a character of a file name).
RegularFileContents ReadRegularFile(const std::string& path, size_t maxBytes);

// The one way the tool saves a file: the bytes go to a temporary file beside the target, which
// then replaces it, so a failure leaves the old file whole. The target is a regular file or a new
// name; a symbolic link is followed and the file it names is replaced, the link stays. A device,
// a pipe, a folder or a link that leads nowhere is refused and nothing is replaced. False when
// nothing was saved.
bool SaveFileSafely(const std::string& path, std::span<const uint8_t> bytes);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a log target for writing, emptying a regular file: a regular file, a new name or a
// character device (a terminal, /dev/null). A named pipe or a socket is refused without being
// opened, since opening one blocks until a reader comes. Null when refused or not opened.
OpenFile OpenLogTarget(const std::string& path);

// A new empty folder, only this process's, in the system's folder for temporary files, its name
// starting with `prefix`; empty when none could be made.
std::string MakeTemporaryFolder(const std::string& prefix);

}  // namespace kv8::platform
