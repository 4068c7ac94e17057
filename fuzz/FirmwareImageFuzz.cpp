// libFuzzer target: the firmware image check on any file contents. Beyond "no overrun" it checks
// what the transfer relies on when it sends record after record without looking at the size: an
// accepted image is whole records up to exactly the first one marked "7", and nothing past it is
// counted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "drive/FirmwareImage.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "firmware image: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv8::drive;
  const std::span<const uint8_t> image(data, size);
  const ImageCheck check = CheckImage(image);
  if (check.verdict != ImageVerdict::Accepted) {
    Require(check.transferBytes == 0 && check.records == 0, "a refused image with records");
    return 0;
  }
  Require(check.transferBytes <= size, "more to send than the image holds");
  size_t offset = 0;
  int32_t records = 0;
  while (offset < check.transferBytes) {
    Require(check.transferBytes - offset >= kRecordHeadBytes, "a head cut short");
    const size_t length = RecordLength(image, offset);
    Require(length <= kMaxRecordBytes, "a record longer than a record can be");
    Require(offset + length <= check.transferBytes, "a record past the end");
    const bool last = IsLastRecord(image, offset);
    offset += length;
    ++records;
    Require(last == (offset == check.transferBytes),
            "the transfer does not end on its last record");
  }
  Require(records == check.records, "records miscounted");
  return 0;
}
