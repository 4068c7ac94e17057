#include "sim/TestModeBlock.h"

#include <gtest/gtest.h>

#include <bit>

namespace kv8::sim {
namespace {

TEST(TestModeBlockTest, SensorBitsCarryTheGrayTurnsWithParity) {
  // Turn 1: Gray 1, block 1 is low 1, high 0, parity 1 (M1, M3).
  EXPECT_EQ(TestModeBlock::SensorBits(1), 0b101u);
  // Turn 2: Gray 3, block 1 low 1, high 1, parity 0.
  EXPECT_EQ(TestModeBlock::SensorBits(2), 0b011u);
  // Turn 0x8000 is Gray 0xC000: block 8 has both its bits, so no parity.
  EXPECT_EQ(TestModeBlock::SensorBits(0x8000) >> 21, 0b011u);
  // Neighbouring turns differ in one Gray bit, so in two sensors (the bit and its parity).
  for (uint32_t turn = 0; turn < 65535; ++turn) {
    const uint32_t diff = TestModeBlock::SensorBits(static_cast<uint16_t>(turn)) ^
                          TestModeBlock::SensorBits(static_cast<uint16_t>(turn + 1));
    ASSERT_EQ(std::popcount(diff), 2) << turn;
  }
}

TEST(TestModeBlockTest, CountsWrapAtTwentyEightBits) {
  TestModeBlock block;
  const auto r = block.Registers(0x0FFFFFFF + 1u, 0xFFFFFFFFu);
  EXPECT_EQ(r[test::kAbsoluteCount], 0);
  EXPECT_EQ(r[test::kAbsoluteCount + 1], 0);
  EXPECT_EQ(r[test::kIncrementalCount], 0x0FFF);
  EXPECT_EQ(r[test::kIncrementalCount + 1], 0xFFFF);
}

TEST(TestModeBlockTest, ErrorBitsLatchUntilResetAfterTheFaultIsGone) {
  TestModeBlock block;
  block.SetSensorFault(24, true);
  block.SetSensorFault(25, true);  // no such sensor
  block.SetSensorFault(0, true);
  block.Step(0);
  EXPECT_EQ(block.ErrorBits(), 1u << 23);
  block.ResetErrors();
  EXPECT_EQ(block.ErrorBits(), 1u << 23);  // the sensor still fails
  block.SetSensorFault(24, false);
  block.Step(0);
  EXPECT_EQ(block.ErrorBits(), 1u << 23);
  block.ResetErrors();
  EXPECT_EQ(block.ErrorBits(), 0u);
  const auto r = block.Registers(0, 0);
  EXPECT_EQ(r[test::kBlockFail], 0);
}

TEST(TestModeBlockTest, GlitchFailsItsBlockBrieflyAndLeavesAnErrorUntilReset) {
  TestModeBlock block;
  block.SetSensorGlitch(4, true);  // block 2
  block.Step(TestModeBlock::kGlitchPeriodMs + 1);
  EXPECT_EQ(block.Registers(0, 0)[test::kBlockFail], 0b10);
  EXPECT_EQ(block.ErrorBits(), 1u << 3);
  block.ResetErrors();
  EXPECT_EQ(block.ErrorBits(), 1u << 3);  // still misreading

  block.Step(TestModeBlock::kGlitchPeriodMs + TestModeBlock::kGlitchMs);
  EXPECT_EQ(block.Registers(0, 0)[test::kBlockFail], 0);
  EXPECT_EQ(block.ErrorBits(), 1u << 3);  // latched
  block.ResetErrors();
  EXPECT_EQ(block.ErrorBits(), 0u);
}

}  // namespace
}  // namespace kv8::sim
