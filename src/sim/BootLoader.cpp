/*
 * Judges each record burst by its length against its count byte, counts the well-formed ones and
 * notes the version that a version record announces.
 */
#include "sim/BootLoader.h"

namespace kv8::sim {

BootLoader::Verdict BootLoader::Receive(std::span<const uint8_t> burst) {
  // The size is checked before burst[2] is read; count 4 needs exactly 7 bytes, and a version
  // record's count of 2 makes burst[3] and burst[4] present.
  if (burst.size() < 3 || burst.size() > kMaxRecordBytes || burst.size() != 3u + burst[2]) {
    return {};
  }
  ++recordsAccepted_;
  if (burst[0] == kVersionRecordType[0] && burst[1] == kVersionRecordType[1] && burst[2] == 2) {
    announcedVersion_ = static_cast<uint16_t>((burst[3] << 8) | burst[4]);
  }
  return {true, burst[1] == kLastRecordType};
}

void BootLoader::Reset() {
  recordsAccepted_ = 0;
  announcedVersion_.reset();
}

uint16_t NextMinorVersion(uint16_t version) {
  return static_cast<uint16_t>(version + 1);
}

}  // namespace kv8::sim
