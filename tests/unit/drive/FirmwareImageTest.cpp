/*
 * Checks CheckImage against images built from records, each a 0x53 byte, a type byte and a count
 * byte followed by that many bytes. An image is accepted up to the end of the first record whose
 * type byte is '7', and transferBytes counts only up to there. Each refusal has its own verdict
 * and zero transfer bytes. RecordLength and IsLastRecord are the steps that walk the records.
 */
#include "drive/FirmwareImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv8::drive {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A record of type 'S' `second` carrying `count` bytes.
Bytes Record(uint8_t second, uint8_t count) {
  Bytes record = {0x53, second, count};
  record.resize(3u + count, 0xAA);
  return record;
}

TEST(FirmwareImageTest, RefusesWhatTheBootLoaderCouldNotFinish) {
  struct Case {
    const char* name;
    Bytes image;
    ImageVerdict verdict;
    size_t transferBytes;
    int32_t records;
  };
  Bytes largest = Record('1', 255);
  // Full 258-byte records are added while one more would still leave room for a 3-byte last
  // record; at 262144 bytes this stops after 1016 records, at 262128 bytes, with 16 left.
  while (largest.size() + 258 + 3 <= kFirmwareImageBytes)
    largest = Concat({largest, Record('1', 255)});
  // The filler record takes what is left less its own 3-byte head and the 3-byte last record: 16 -
  // 6 = 10 body bytes, so the image ends exactly at the limit.
  largest =
      Concat({largest, Record('1', static_cast<uint8_t>(kFirmwareImageBytes - largest.size() - 6)),
              Record('7', 0)});
  Bytes tooLarge = largest;
  tooLarge.push_back(0);
  const Case cases[] = {
      {"two records",
       {0x53, 0x07, 0x03, 0xAA, 0xBB, 0xCC, 0x53, 0x37, 0x00},
       ImageVerdict::Accepted,
       9,
       2},
      {"last record only", Record('7', 0), ImageVerdict::Accepted, 3, 1},
      {"longest last record", Record('7', 255), ImageVerdict::Accepted, 258, 1},
      {"whatever follows the last record is left out",
       Concat({Record('1', 4), Record('7', 1), Bytes{0xFF, 0xFF, 0xFF, 0xFF}}),
       ImageVerdict::Accepted, 11, 2},
      {"a record marked 7 in its first type byte is not the last",
       Concat({Bytes{'7', '1', 0}, Record('7', 0)}), ImageVerdict::Accepted, 6, 2},
      {"exactly 262144 bytes", largest, ImageVerdict::Accepted, kFirmwareImageBytes, 0},
      {"empty", {}, ImageVerdict::Empty, 0, 0},
      {"one byte past 262144", tooLarge, ImageVerdict::TooLarge, 0, 0},
      {"body cut short", {0x53, 0x07, 0x03, 0xAA, 0xBB}, ImageVerdict::RecordPastEnd, 0, 0},
      {"last record cut short", Concat({Record('1', 1), Bytes{0x53, 0x37, 0x02, 0x00}}),
       ImageVerdict::RecordPastEnd, 0, 0},
      {"head cut short", Concat({Record('1', 1), Bytes{0x53, 0x37}}), ImageVerdict::RecordPastEnd,
       0, 0},
      {"no record marked 7", Concat({Record('1', 2), Record('2', 0)}), ImageVerdict::NoLastRecord,
       0, 0},
  };
  for (const Case& c : cases) {
    const ImageCheck check = CheckImage(c.image);
    EXPECT_EQ(check.verdict, c.verdict) << c.name;
    EXPECT_EQ(check.transferBytes, c.transferBytes) << c.name;
    // A record count of zero, as in the refusals and the largest image, skips the count check.
    if (c.records != 0) {
      EXPECT_EQ(check.records, c.records) << c.name;
    }
  }
}

TEST(FirmwareImageTest, RecordsAreWalkedByTheirCount) {
  const Bytes image = {0x53, 0x07, 0x03, 0xAA, 0xBB, 0xCC, 0x53, 0x37, 0x00};
  // A record's length is its 3-byte head plus its count byte: 3 + 3 = 6 at offset 0, then 3 + 0 at
  // offset 6.
  EXPECT_EQ(RecordLength(image, 0), 6u);
  EXPECT_FALSE(IsLastRecord(image, 0));
  EXPECT_EQ(RecordLength(image, 6), 3u);
  EXPECT_TRUE(IsLastRecord(image, 6));
}

}  // namespace
}  // namespace kv8::drive
