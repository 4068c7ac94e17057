#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv8::drive {

// A firmware file read whole into memory, at most `maxBytes` of it.
struct FirmwareFile {
  bool opened = false;     // a regular file that opened for reading
  int64_t size = 0;        // its length when it opened
  bool readWhole = false;  // every byte came back (never for a file longer than maxBytes)
  std::vector<uint8_t> bytes;
};

// Only a regular file is opened: a pipe or a device could block the tool or never end. The path
// is used as given (on Linux a backslash is a character of a file name).
FirmwareFile ReadFirmwareFile(const std::string& path, size_t maxBytes);

}  // namespace kv8::drive
