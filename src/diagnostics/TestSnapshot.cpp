#include "diagnostics/TestSnapshot.h"

namespace kv8::diagnostics {
namespace {

namespace test = drive::test;

// A 32-bit value takes two registers, the high word first.
uint32_t Wide(const TestBlockRegisters& registers, int32_t first) {
  const auto at = static_cast<size_t>(first);
  return uint32_t{registers[at]} << 16 | registers[at + 1];
}

uint32_t Word(const TestBlockRegisters& registers, int32_t address) {
  return registers[static_cast<size_t>(address)];
}

}  // namespace

TestSnapshot DecodeTestSnapshot(const TestBlockRegisters& registers) {
  TestSnapshot snapshot;
  snapshot.TestAbsoluteCount = Wide(registers, test::kTestAbsoluteCount);
  snapshot.TestIncrementalCount = Wide(registers, test::kTestIncrementalCount);
  snapshot.TestSingleTurnCount = Wide(registers, test::kTestSingleTurnCount);
  snapshot.TestMultiTurnCount = Wide(registers, test::kTestMultiTurnCount);
  snapshot.TestSingleTurnSyncCount = Word(registers, test::kTestSingleTurnSyncCount);
  snapshot.NumGiriEncoder = Word(registers, test::kNumGiriEncoder);
  snapshot.GRAYM = Word(registers, test::kGRAYM);
  snapshot.TestBlockFail = Word(registers, test::kTestBlockFail);
  // The block bytes run backwards from the last data register: block 1 is the low byte of
  // register 15, block 2 its high byte, block 3 the low byte of register 14, and so on.
  constexpr int32_t kLastDataRegister = test::kTestBlockData + test::kSensorBlocks / 2 - 1;
  for (int block = 0; block < test::kSensorBlocks; ++block) {
    const uint32_t word = Word(registers, kLastDataRegister - block / 2);
    snapshot.TestBlockData[static_cast<size_t>(block)] =
        static_cast<uint8_t>(word >> (block % 2 == 0 ? 0 : 8));
  }
  snapshot.TestErrorBits = Wide(registers, test::kTestErrorBits);
  return snapshot;
}

}  // namespace kv8::diagnostics
