/*
 * Decodes the test-mode read of input registers 0 to 17 into a TestSnapshot, field by field at the
 * test-register addresses. Any register missing from a short reply reads as 0.
 */
#include "drive/TestSnapshot.h"

#include "drive/RegisterDecoders.h"

namespace kv8::drive {

TestSnapshot DecodeTestSnapshot(std::span<const uint8_t> data) {
  TestSnapshot snapshot;
  snapshot.TestAbsoluteCount = Unsigned32(data, test::kTestAbsoluteCount);
  snapshot.TestIncrementalCount = Unsigned32(data, test::kTestIncrementalCount);
  snapshot.TestSingleTurnCount = Unsigned32(data, test::kTestSingleTurnCount);
  snapshot.TestMultiTurnCount = Unsigned32(data, test::kTestMultiTurnCount);
  snapshot.TestSingleTurnSyncCount = Unsigned16(data, test::kTestSingleTurnSyncCount);
  snapshot.NumGiriEncoder = Unsigned16(data, test::kNumGiriEncoder);
  snapshot.GRAYM = Unsigned16(data, test::kGRAYM);
  snapshot.TestBlockFail = Unsigned16(data, test::kTestBlockFail);
  // Blocks count from 1 and the array from 0: block 1 goes to TestBlockData[0], taken from the low
  // byte of register 15.
  for (int block = 1; block <= test::kSensorBlocks; ++block) {
    snapshot.TestBlockData[static_cast<size_t>(block - 1)] = TestBlockByte(data, block);
  }
  // Registers 16 and 17, so the full 36-byte reply is needed for the low word.
  snapshot.TestErrorBits = Unsigned32(data, test::kTestErrorBits);
  return snapshot;
}

}  // namespace kv8::drive
