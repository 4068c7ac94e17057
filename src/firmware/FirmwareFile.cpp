/*
 * Reads a firmware file whole into memory when it is a regular file no larger than maxBytes. The
 * opened, size and readWhole fields report how far it got.
 */
#include "firmware/FirmwareFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace kv8::firmware {

FirmwareFile ReadFirmwareFile(const std::string& path, size_t maxBytes) {
  FirmwareFile file;
  std::error_code error;
  // The error_code overload makes a missing or unreadable path return an unopened file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, error)) return file;
  std::ifstream in(path, std::ios::binary);
  if (!in) return file;
  file.opened = true;
  in.seekg(0, std::ios::end);
  file.size = static_cast<int64_t>(in.tellg());
  in.seekg(0, std::ios::beg);
  // A file over maxBytes comes back opened and sized but with no bytes; a failed tellg of -1 stops
  // here too.
  if (file.size < 0 || static_cast<uint64_t>(file.size) > maxBytes) return file;
  file.bytes.resize(static_cast<size_t>(file.size));
  in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(file.size));
  file.readWhole = in.gcount() == file.size;
  // On a short read, the bytes are trimmed to the count actually read.
  if (!file.readWhole) file.bytes.resize(static_cast<size_t>(in.gcount()));
  return file;
}

}  // namespace kv8::firmware
