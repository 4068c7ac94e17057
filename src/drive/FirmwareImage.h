#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kv8::drive {

// The whole image is held in memory; a file larger than this is no image for the drive.
inline constexpr size_t kFirmwareImageBytes = 262144;

// A record is two type bytes, a count n and n bytes, sent as it stands in the file.
inline constexpr size_t kRecordHeadBytes = 3;
inline constexpr size_t kMaxRecordBytes = kRecordHeadBytes + 255;
// The second type byte of the last record: the boot loader is done after it.
inline constexpr uint8_t kLastRecordType = '7';

// Why an image is refused before anything goes to the drive.
enum class ImageVerdict : uint8_t {
  Accepted,
  Empty,
  TooLarge,
  RecordPastEnd,  // a record's count reaches beyond the end of the file
  NoLastRecord,   // the records end without one marked "7"
};

// What the transfer will send: the records from the start up to and including the first one
// marked "7". Whatever follows that record is never sent.
struct ImageCheck {
  ImageVerdict verdict = ImageVerdict::Empty;
  size_t transferBytes = 0;
  int32_t records = 0;
};

// Walks the records of `image` without sending anything.
ImageCheck CheckImage(std::span<const uint8_t> image);

// The length of the record at `offset` (head included); the caller has checked the image.
size_t RecordLength(std::span<const uint8_t> image, size_t offset);
bool IsLastRecord(std::span<const uint8_t> image, size_t offset);

}  // namespace kv8::drive
