#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kv8::sim {

// The drive's firmware boot loader: it takes raw records (two type bytes, a count n, n bytes),
// each sent as one burst, and judges each burst whole. A burst whose length is not 3 + n is
// malformed (cut short, or running past its count) and gets no acknowledgement.
class BootLoader {
 public:
  static constexpr size_t kMaxRecordBytes = 258;
  static constexpr uint8_t kLastRecordType = '7';
  // An image may announce the version it installs: type bytes 'K' 'V', count 2, major, minor.
  static constexpr uint8_t kVersionRecordType[2] = {'K', 'V'};

  struct Verdict {
    bool wellFormed = false;
    bool last = false;
  };

  Verdict Receive(std::span<const uint8_t> burst);
  void Reset();

  uint32_t RecordsAccepted() const { return recordsAccepted_; }
  // What the image's version record announced, if it had one.
  std::optional<uint16_t> AnnouncedVersion() const { return announcedVersion_; }

 private:
  uint32_t recordsAccepted_ = 0;
  std::optional<uint16_t> announcedVersion_;
};

// The software version after an update without a version record: one minor step up (the minor
// byte rolls over into the major one).
uint16_t NextMinorVersion(uint16_t version);

}  // namespace kv8::sim
