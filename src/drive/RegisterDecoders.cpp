/*
 * Decodes big-endian register words from reply bytes, joins and splits 32-bit register pairs, and
 * reads byte fields out of words. Every reader goes through Unsigned16, whose bound check turns a
 * negative index or a register past the data into 0 instead of a fault.
 */
#include "drive/RegisterDecoders.h"

#include "drive/RegisterMap.h"

namespace kv8::drive {
namespace {

// Both bytes must be present: with 4 bytes, index 1 (bytes 2 and 3) holds and index 2 does not.
bool HoldsRegister(std::span<const uint8_t> data, int index) {
  return index >= 0 && 2 * static_cast<size_t>(index) + 1 < data.size();
}

}  // namespace

uint16_t Unsigned16(std::span<const uint8_t> data, int index) {
  if (!HoldsRegister(data, index)) return 0;
  const size_t at = 2 * static_cast<size_t>(index);
  // Bytes 0x12 then 0x34 give 0x1234.
  return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}

int16_t Signed16(std::span<const uint8_t> data, int index) {
  return static_cast<int16_t>(Unsigned16(data, index));
}

uint32_t Unsigned32(std::span<const uint8_t> data, int index) {
  // If only the high register is present, the low word reads 0: high 0x0001 with the low word
  // missing gives 0x00010000.
  return uint32_t{Unsigned16(data, index)} << 16 | Unsigned16(data, index + 1);
}

int32_t Signed32(std::span<const uint8_t> data, int index) {
  // The bits are reinterpreted, so 0xFFFFFFFE gives -2.
  return static_cast<int32_t>(Unsigned32(data, index));
}

SignedBytePair SplitSignedBytes(uint16_t word) {
  // 0xFF05 splits into high -1 and low 5.
  return {static_cast<int8_t>(word >> 8), static_cast<int8_t>(word & 0xFF)};
}

WordPair SplitLong(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(bits & 0xFFFF)};
}

int32_t JoinLong(WordPair words) {
  return static_cast<int32_t>(uint32_t{words.high} << 16 | words.low);
}

int8_t OpenLoopDuty(uint32_t modeWord) {
  // Only bits 8 to 15 count: 0xF600 gives 0xF6, which is -10.
  return static_cast<int8_t>((modeWord & mode::kOpenLoopDuty) >> mode::kOpenLoopDutyShift);
}

uint32_t WithOpenLoopDuty(uint32_t modeWord, int8_t dutyPercent) {
  // Going through uint8_t keeps a negative duty from sign-extending over the rest of the word. -10
  // becomes 0xF6 and is placed as 0xF600, while all other bits of the mode word are kept.
  const uint32_t duty = static_cast<uint8_t>(dutyPercent);
  return (modeWord & ~uint32_t{mode::kOpenLoopDuty}) | duty << mode::kOpenLoopDutyShift;
}

uint8_t TestBlockByte(std::span<const uint8_t> data, int block) {
  if (block < 1 || block > test::kSensorBlocks) return 0;
  // Blocks 1 and 2 map to register 15, 3 and 4 to 14, and 7 and 8 to 12. Odd blocks take the low
  // byte: block 3 is the low byte of register 14.
  const int reg = test::kTestBlockData + 3 - (block - 1) / 2;
  const uint16_t word = Unsigned16(data, reg);
  return static_cast<uint8_t>(block % 2 == 1 ? word & 0xFF : word >> 8);
}

}  // namespace kv8::drive
