/*
 * Tests the decoders between bytes on the line, 16-bit registers and 32-bit values. Registers are
 * addressed by index, two bytes each, high byte first. A 32-bit value is a pair of registers, high
 * word first, in two's complement. A register that is not fully inside the data reads as 0. Other
 * helpers split a word into two signed bytes, put a signed duty into the high byte of the mode
 * word, and split identity words into versions and model.
 */
#include "drive/RegisterDecoders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace kv8::drive {
namespace {

TEST(RegisterDecodersTest, LongValuesMatchTheirWordsOnTheLine) {
  struct Case {
    int32_t value;
    std::array<uint8_t, 4> line;  // high word first, each high byte first
  };
  const Case cases[] = {
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},        {65536, {0x00, 0x01, 0x00, 0x00}},
      {-2, {0xFF, 0xFF, 0xFF, 0xFE}},        {65535, {0x00, 0x00, 0xFF, 0xFF}},
      {INT32_MIN, {0x80, 0x00, 0x00, 0x00}}, {INT32_MAX, {0x7F, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Builds the register pair from the four line bytes: for -2 it is 0xFFFF and 0xFFFE.
    const WordPair words = {static_cast<uint16_t>(c.line[0] << 8 | c.line[1]),
                            static_cast<uint16_t>(c.line[2] << 8 | c.line[3])};
    EXPECT_EQ(Signed32(c.line, 0), c.value);
    EXPECT_EQ(Unsigned32(c.line, 0), static_cast<uint32_t>(c.value));
    EXPECT_EQ(SplitLong(c.value), words);
    EXPECT_EQ(JoinLong(words), c.value);
  }
}

TEST(RegisterDecodersTest, SingleRegistersReadHighByteFirst) {
  struct Case {
    std::array<uint8_t, 2> line;
    uint16_t unsignedValue;
    int16_t signedValue;
  };
  const Case cases[] = {
      {{0x05, 0xDC}, 1500, 1500},
      {{0xFF, 0xFF}, 65535, -1},
      {{0x80, 0x00}, 32768, -32768},
      {{0x00, 0x80}, 128, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unsignedValue);
    EXPECT_EQ(Unsigned16(c.line, 0), c.unsignedValue);
    EXPECT_EQ(Signed16(c.line, 0), c.signedValue);
  }
}

TEST(RegisterDecodersTest, BytePairGivesHighByteToTheFirstQuantity) {
  struct Case {
    uint16_t word;
    SignedBytePair pair;
  };
  const Case cases[] = {
      {0xF51E, {-11, 30}},  // motor -11 °C, electronics 30 °C
      {0x7F80, {127, -128}},
      {0x0000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(SplitSignedBytes(c.word), c.pair);
  }
}

TEST(RegisterDecodersTest, RegistersAreFoundAtTheirPlaceInTheBlock) {
  // A status block of 16 registers with the temperatures in register 7 and a position in 2-3.
  std::vector<uint8_t> block(32, 0);
  block[14] = 0xF5;
  block[15] = 0x1E;
  block[4] = 0xFF, block[5] = 0xFF, block[6] = 0xFC, block[7] = 0x18;
  // Register 7 is bytes 14 and 15, and register 2 starts at byte 4, where 0xFFFFFC18 is -1000.
  EXPECT_EQ(SplitSignedBytes(Unsigned16(block, 7)), (SignedBytePair{-11, 30}));
  EXPECT_EQ(Signed32(block, 2), -1000);
}

TEST(RegisterDecodersTest, RegistersBeyondTheDataReadAsZero) {
  const std::vector<uint8_t> data = {0x12, 0x34, 0x56};
  EXPECT_EQ(Unsigned16(data, 0), 0x1234);
  EXPECT_EQ(Unsigned16(data, 1), 0);  // only its high byte is there
  EXPECT_EQ(Unsigned16(data, -1), 0);
  // Register 1 is incomplete and reads 0, so only the high word is left: 0x12340000.
  EXPECT_EQ(Unsigned32(data, 0), 0x12340000u);
  EXPECT_EQ(Unsigned16(std::span<const uint8_t>{}, 0), 0);
}

TEST(RegisterDecodersTest, SensorBlocksCountDownFromRegister15LowByte) {
  std::vector<uint8_t> testBlock(36, 0);
  // Registers 12 to 15, each high byte first: blocks 8 7, 6 5, 4 3, 2 1.
  const uint8_t registers12To15[] = {0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11};
  std::copy(std::begin(registers12To15), std::end(registers12To15), testBlock.begin() + 24);
  // Block 1 is byte 31, the low byte of register 15, and each later block is one byte lower, down
  // to block 8 at byte 24; blocks 0 and 9 read 0.
  for (int block = 1; block <= 8; ++block) {
    EXPECT_EQ(TestBlockByte(testBlock, block), 0x10 + block) << block;
  }
  EXPECT_EQ(TestBlockByte(testBlock, 0), 0);
  EXPECT_EQ(TestBlockByte(testBlock, 9), 0);
}

TEST(RegisterDecodersTest, OpenLoopDutyIsASignedByteInTheModeWordHighBits) {
  struct Case {
    int8_t duty;
    uint32_t modeWord;
  };
  const Case cases[] = {{-100, 0x9C0A}, {100, 0x640A}, {0, 0x000A}, {-1, 0xFF0A}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duty);
    // The low byte 0x0A is kept and the old high byte 0xAB is replaced: -100 as a byte is 0x9C.
    EXPECT_EQ(WithOpenLoopDuty(0xAB0A, c.duty), c.modeWord);
    EXPECT_EQ(OpenLoopDuty(c.modeWord), c.duty);
  }
}

TEST(RegisterDecodersTest, IdentityWordsSplitIntoVersionsAndModel) {
  EXPECT_EQ(MajorVersion(0x0203), 2);
  EXPECT_EQ(MinorVersion(0x0203), 3);
  // The major version is the high byte and the minor the low byte; the model is the high byte and
  // the hardware version the low four bits, which gives 5 from 0xF5.
  EXPECT_EQ(HardwareVersion(0x1AF5), 5);  // bits 4 to 7 are not part of it
  EXPECT_EQ(ModelCode(0x1AF5), 0x1A);
}

}  // namespace
}  // namespace kv8::drive
