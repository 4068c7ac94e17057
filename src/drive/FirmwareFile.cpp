/*
 * Reads a firmware file through the platform's regular-file reader, noting whether it opened and
 * its size.
 */
#include "drive/FirmwareFile.h"

#include "platform/Files.h"

namespace kv8::drive {

FirmwareFile ReadFirmwareFile(const std::string& path, size_t maxBytes) {
  platform::RegularFileContents contents = platform::ReadRegularFile(path, maxBytes);
  FirmwareFile file;
  file.opened = contents.opened;
  file.size = contents.size;
  // When the file is unopened, of negative size or larger than maxBytes, readWhole stays false and
  // no bytes are kept.
  if (!file.opened || file.size < 0 || static_cast<uint64_t>(file.size) > maxBytes) return file;
  file.readWhole = contents.bytes.size() == static_cast<uint64_t>(file.size);
  file.bytes = std::move(contents.bytes);
  return file;
}

}  // namespace kv8::drive
