#include "drive/FirmwareLoad.h"

#include "drive/FirmwareFile.h"

namespace kv8::drive {

LoadedImage LoadFirmwareImage(const std::string& path) {
  FirmwareFile file = ReadFirmwareFile(path, kFirmwareImageBytes);
  LoadedImage image;
  image.opened = file.opened;
  if (!file.opened) return image;
  // A file too large is refused by its size, whether or not it could be read.
  const bool tooLarge = file.size > static_cast<int64_t>(kFirmwareImageBytes);
  if (!tooLarge && !file.readWhole) {
    image.unreadable = true;
    return image;
  }
  image.check = tooLarge ? ImageCheck{ImageVerdict::TooLarge} : CheckImage(file.bytes);
  if (image.check.verdict == ImageVerdict::Accepted) image.bytes = std::move(file.bytes);
  return image;
}

int32_t PercentSent(int32_t sentBytes, int32_t totalBytes) {
  if (totalBytes <= 0) return 0;
  return static_cast<int32_t>(int64_t{sentBytes} * 100 / totalBytes);
}

}  // namespace kv8::drive
