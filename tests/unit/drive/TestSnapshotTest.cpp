#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drive/TestSnapshot.h"

namespace kv8::drive {
namespace {

TEST(DecodeTestSnapshotTest, EveryFieldFromItsRegistersHighWordFirst) {
  const std::vector<uint16_t> registers = {
      0xFFFF, 0xFFFE,  // 0-1 absolute count
      0x0012, 0x3456,  // 2-3 incremental count
      0x0000, 0x0ABC,  // 4-5 single-turn count
      0x0080, 0x0001,  // 6-7 multi-turn count (sensor bits 23 and 0)
      0x0DEF,          // 8 single-turn with sync offset
      0x012C,          // 9 NumGiriEncoder
      0x01BA,          // 10 GRAYM
      0x0005,          // 11 block failures
      0x8877,          // 12 blocks 8 (high) and 7 (low)
      0x6655,          // 13 blocks 6 and 5
      0x4433,          // 14 blocks 4 and 3
      0x1234,          // 15 blocks 2 and 1
      0x0100, 0x0005,  // 16-17 error bits
  };
  // The reply's data bytes: each register high byte first.
  std::vector<uint8_t> data;
  for (uint16_t word : registers) {
    data.push_back(static_cast<uint8_t>(word >> 8));
    data.push_back(static_cast<uint8_t>(word));
  }
  const TestSnapshot snapshot = DecodeTestSnapshot(data);
  EXPECT_EQ(snapshot.TestAbsoluteCount, 0xFFFFFFFEu);
  EXPECT_EQ(snapshot.TestIncrementalCount, 0x00123456u);
  EXPECT_EQ(snapshot.TestSingleTurnCount, 0x0ABCu);
  EXPECT_EQ(snapshot.TestMultiTurnCount, 0x00800001u);
  EXPECT_EQ(snapshot.TestSingleTurnSyncCount, 0x0DEFu);
  EXPECT_EQ(snapshot.NumGiriEncoder, 300u);
  EXPECT_EQ(snapshot.GRAYM, 0x01BAu);
  EXPECT_EQ(snapshot.TestBlockFail, 5u);
  const std::array<uint8_t, 8> blocks = {0x34, 0x12, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  EXPECT_EQ(snapshot.TestBlockData, blocks);
  EXPECT_EQ(snapshot.TestErrorBits, 0x01000005u);
}

}  // namespace
}  // namespace kv8::drive
