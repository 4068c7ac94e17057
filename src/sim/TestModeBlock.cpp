/*
 * Builds the test block's input registers from an absolute and an incremental count. The 28-bit
 * absolute count splits into a 12-bit step within the turn and a 16-bit turn count. The turn
 * count, Gray-coded, gives the 24 sensor bits, and the sensors that do not answer clear D bits and
 * set block-fail bits. The per-sensor fault and glitch masks are changed through MarkSensor.
 * Registers is const, so it shows the error bits as the last Step latched them.
 */
#include "sim/TestModeBlock.h"

namespace kv8::sim {
namespace {

// Wide values go high word first into `reg` and low word into `reg + 1`.
void PutTestWide(std::array<uint16_t, input::kCount>& registers, uint16_t reg, uint32_t value) {
  registers[reg] = static_cast<uint16_t>(value >> 16);
  registers[reg + 1] = static_cast<uint16_t>(value);
}

void MarkSensor(uint32_t& sensors, int sensor, bool marked) {
  // Sensor numbers outside 1 to 24 are ignored, which also keeps the shift below 24 bits.
  if (sensor < 1 || sensor > TestModeBlock::kSensorCount) return;
  const uint32_t bit = uint32_t{1} << (sensor - 1);
  sensors = marked ? (sensors | bit) : (sensors & ~bit);
}

}  // namespace

void TestModeBlock::SetSensorFault(int sensor, bool faulty) {
  MarkSensor(faultySensors_, sensor, faulty);
}

void TestModeBlock::SetSensorGlitch(int sensor, bool glitching) {
  MarkSensor(glitchingSensors_, sensor, glitching);
}

uint32_t TestModeBlock::SensorBits(uint16_t turns) {
  const uint16_t gray = Gray(turns);
  uint32_t bits = 0;
  for (int block = 0; block < kBlockCount; ++block) {
    // Example: turns 2 gives Gray 3, so block 0 has low 1, high 1 and parity 0, which is 0b011 in
    // bits 0 to 2. Every other block is zero, so the result is 3.
    const uint32_t low = (gray >> (2 * block)) & 1u;
    const uint32_t high = (gray >> (2 * block + 1)) & 1u;
    const uint32_t parity = low ^ high;
    bits |= (low | (high << 1) | (parity << 2)) << (3 * block);
  }
  return bits;
}

std::array<uint16_t, input::kCount> TestModeBlock::Registers(uint32_t absoluteCount,
                                                             uint32_t incrementalCount) const {
  const uint32_t absolute = absoluteCount & kCountMask;
  // Example: absolute 0x3005 gives single-turn step 5 and turns 3.
  const uint32_t singleTurn = absolute & 0x0FFF;
  const auto turns = static_cast<uint16_t>(absolute >> 12);
  const uint32_t sensors = SensorBits(turns);

  std::array<uint16_t, input::kCount> registers{};
  PutTestWide(registers, test::kAbsoluteCount, absolute);
  PutTestWide(registers, test::kIncrementalCount, incrementalCount & kCountMask);
  PutTestWide(registers, test::kSingleTurnCount, singleTurn);
  // This register pair carries the 24 sensor bits, not the turn count (that one is in kTurnCount).
  PutTestWide(registers, test::kMultiTurnCount, sensors);
  registers[test::kSingleTurnSyncCount] =
      static_cast<uint16_t>((singleTurn + kSyncOffsetSteps) & 0x0FFF);
  registers[test::kTurnCount] = turns;
  registers[test::kGrayTurns] = Gray(turns);

  // Block byte: Q bits (the three sensor states) in bits 7 to 5, D bits (sensor answers) in bits
  // 3 to 1; a block fails when one of its sensors does not answer.
  uint16_t blockFail = 0;
  std::array<uint8_t, kBlockCount> blockBytes{};
  for (int block = 0; block < kBlockCount; ++block) {
    const uint32_t q = (sensors >> (3 * block)) & 0x7u;
    const uint32_t faulty = (FaultySensors() >> (3 * block)) & 0x7u;
    // Each sensor that answers keeps its D bit at 1, and each faulty or glitching one drops it to
    // 0.
    const uint32_t d = ~faulty & 0x7u;
    blockBytes[block] = static_cast<uint8_t>((q << 5) | (d << 1));
    // Bit n of the fail word is block n counted from 0, which is block n+1 in the sensor
    // numbering.
    if (faulty != 0) blockFail |= static_cast<uint16_t>(1u << block);
  }
  registers[test::kBlockFail] = blockFail;
  // Register 15 holds blocks 1 (low byte) and 2 (high byte), 14 blocks 3 and 4, and so on down.
  for (int pair = 0; pair < 4; ++pair) {
    registers[test::kBlockData + 3 - pair] =
        static_cast<uint16_t>(blockBytes[2 * pair] | (blockBytes[2 * pair + 1] << 8));
  }
  PutTestWide(registers, test::kErrorBits, errorBits_);
  return registers;
}

}  // namespace kv8::sim
