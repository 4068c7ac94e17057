/*
 * Walks an image's records, each three head bytes plus the count held in its third byte, up to the
 * first record whose second byte is '7'.
 */
#include "drive/FirmwareImage.h"

namespace kv8::drive {

size_t RecordLength(std::span<const uint8_t> image, size_t offset) {
  // A count of 16 gives a 19-byte record.
  return kRecordHeadBytes + image[offset + 2];
}

bool IsLastRecord(std::span<const uint8_t> image, size_t offset) {
  return image[offset + 1] == kLastRecordType;
}

ImageCheck CheckImage(std::span<const uint8_t> image) {
  if (image.empty()) return {ImageVerdict::Empty, 0, 0};
  if (image.size() > kFirmwareImageBytes) return {ImageVerdict::TooLarge, 0, 0};
  size_t offset = 0;
  int32_t records = 0;
  while (offset < image.size()) {
    // A head cut short runs past the end as much as a body does.
    if (image.size() - offset < kRecordHeadBytes ||
        image.size() - offset < RecordLength(image, offset)) {
      return {ImageVerdict::RecordPastEnd, 0, 0};
    }
    ++records;
    const bool last = IsLastRecord(image, offset);
    offset += RecordLength(image, offset);
    // transferBytes is the offset just past the last record, so any trailing bytes are left out.
    if (last) return {ImageVerdict::Accepted, offset, records};
  }
  return {ImageVerdict::NoLastRecord, 0, 0};
}

}  // namespace kv8::drive
