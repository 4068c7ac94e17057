#include "drive/ParameterMirror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "drive/HoldingRegisters.h"

namespace kv8::drive {
namespace {

TEST(ParameterMirrorTest, EachParameterWriteLandsInItsOwnSlots) {
  struct Case {
    int32_t reg;
    int32_t value;
    std::vector<std::pair<size_t, int32_t>> slots;  // mirror slot and value after the write
  };
  const Case kCases[] = {
      {holding::kPreset, -2, {{18, 0xFFFF}, {19, 0xFFFE}}},
      {holding::kSoftLimitDeltaPos, 65536, {{9, 1}, {10, 0}}},
      {holding::kPositionOffset, 0x12345678, {{16, 0x1234}, {17, 0x5678}}},
      // A 16-bit slot keeps the value as written; only the frame carries its low 16 bits.
      {holding::kJogSpeed, 70000, {{13, 70000}}},
      {holding::kCountDirection, 1, {{15, 1}}},
      {holding::kJogStepLength, -5, {{20, -5}}},
  };
  ParameterState state;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "register " << c.reg);
    auto expected = state.ParameterMirror;
    for (const auto& [slot, value] : c.slots)
      expected[slot] = value;
    const ParameterRow* row = UpdateParameterMirror(state, c.reg, c.value);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reg, c.reg);
    EXPECT_EQ(state.ParameterMirror, expected);
    EXPECT_EQ(MirrorValue(state, *row), c.value);
  }
}

TEST(ParameterMirrorTest, WritesOutsideTheParameterRowsLeaveTheMirror) {
  ParameterState state;
  state.ParameterMirror.fill(3);
  const auto before = state.ParameterMirror;
  // The low register of a pair, the mode and control words, the target, the boot entry.
  for (int32_t reg : {4, 10, 19, 21, 41, 42, 43, 256, -1, 100000}) {
    SCOPED_TRACE(testing::Message() << "register " << reg);
    EXPECT_EQ(UpdateParameterMirror(state, reg, 0x7777), nullptr);
    EXPECT_EQ(state.ParameterMirror, before);
  }
}

// The rows cover registers 0 to 20 between them, so a read leaves every slot as the drive
// holds it.
TEST(ParameterMirrorTest, AReadSetFillsEverySlotAsTheBlockBroughtIt) {
  std::vector<uint16_t> block(static_cast<size_t>(holding::kParameterBlockCount));
  for (size_t reg = 0; reg < block.size(); ++reg)
    block[reg] = static_cast<uint16_t>(0x8001 + 0x0101 * reg);
  ParameterState state;
  state.ParameterMirror.fill(-7);
  UpdateParameterMirror(state, ParameterValues::FromRegisters(block));
  for (size_t slot = 0; slot < state.ParameterMirror.size(); ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    EXPECT_EQ(state.ParameterMirror[slot], block[slot]);
  }
}

}  // namespace
}  // namespace kv8::drive
