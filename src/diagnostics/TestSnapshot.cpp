/*
 * Decodes the drive's test-mode input-register block into a TestSnapshot, field by field at the
 * offsets named in drive::test: 32-bit counters and error bits, 16-bit words, and one byte per
 * sensor block.
 */
#include "diagnostics/TestSnapshot.h"

#include "drive/RegisterDecoders.h"

namespace kv8::diagnostics {

// No size check is made here; ReadEncoderTestBlock calls this only after a good reply of
// kTestBlockCount registers.
TestSnapshot DecodeTestSnapshot(std::span<const uint8_t> data) {
  namespace test = drive::test;
  TestSnapshot snapshot;
  snapshot.TestAbsoluteCount = drive::Unsigned32(data, test::kTestAbsoluteCount);
  snapshot.TestIncrementalCount = drive::Unsigned32(data, test::kTestIncrementalCount);
  snapshot.TestSingleTurnCount = drive::Unsigned32(data, test::kTestSingleTurnCount);
  snapshot.TestMultiTurnCount = drive::Unsigned32(data, test::kTestMultiTurnCount);
  snapshot.TestSingleTurnSyncCount = drive::Unsigned16(data, test::kTestSingleTurnSyncCount);
  snapshot.NumGiriEncoder = drive::Unsigned16(data, test::kNumGiriEncoder);
  snapshot.GRAYM = drive::Unsigned16(data, test::kGRAYM);
  snapshot.TestBlockFail = drive::Unsigned16(data, test::kTestBlockFail);
  // Blocks are numbered from 1 and the array from 0, so block 1 lands in TestBlockData[0].
  for (int block = 1; block <= test::kSensorBlocks; ++block) {
    snapshot.TestBlockData[static_cast<size_t>(block - 1)] = drive::TestBlockByte(data, block);
  }
  snapshot.TestErrorBits = drive::Unsigned32(data, test::kTestErrorBits);
  return snapshot;
}

}  // namespace kv8::diagnostics
