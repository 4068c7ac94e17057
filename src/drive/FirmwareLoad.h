#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drive/FirmwareImage.h"

namespace kv8::drive {

// A firmware file read and its image checked, before anything goes to the drive: the firmware
// panel and kv8ctl flash take their image this one way.
struct LoadedImage {
  bool opened = false;      // a regular file that opened for reading
  bool unreadable = false;  // it opened, but not every byte of an image of fitting size came
  ImageCheck check;         // the image's verdict, once it was read
  std::vector<uint8_t> bytes;

  bool Ready() const { return opened && !unreadable && check.verdict == ImageVerdict::Accepted; }
};

LoadedImage LoadFirmwareImage(const std::string& path);

// The share of the image sent, truncated to a whole percent; 0 for an empty transfer.
int32_t PercentSent(int32_t sentBytes, int32_t totalBytes);

}  // namespace kv8::drive
