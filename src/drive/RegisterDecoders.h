#pragma once

#include <cstdint>
#include <span>

// Values from the data bytes of a read reply and words for a write. `data` is the reply's data
// area as the link keeps it: register i of the request at bytes 2i (high) and 2i + 1 (low).
namespace kv8::drive {

// Register `index`; 0 for a register beyond `data`.
uint16_t Unsigned16(std::span<const uint8_t> data, int index);
int16_t Signed16(std::span<const uint8_t> data, int index);
// The pair of registers from `index`: high word there, low word at the next.
uint32_t Unsigned32(std::span<const uint8_t> data, int index);
int32_t Signed32(std::span<const uint8_t> data, int index);

// A register holding two signed 8-bit quantities: the first byte on the line is the high one.
struct SignedBytePair {
  int8_t high;
  int8_t low;
  bool operator==(const SignedBytePair&) const = default;
};
SignedBytePair SplitSignedBytes(uint16_t word);

// A 32-bit value as the two words written to a register pair, high word first.
struct WordPair {
  uint16_t high;
  uint16_t low;
  bool operator==(const WordPair&) const = default;
};
WordPair SplitLong(int32_t value);
int32_t JoinLong(WordPair words);

// SoftwareVersion: high byte major, low byte minor. DriveIdentity: bits 0 to 3 hardware version,
// bits 8 to 15 model code.
inline uint8_t MajorVersion(uint32_t softwareVersion) {
  return static_cast<uint8_t>(softwareVersion >> 8);
}
inline uint8_t MinorVersion(uint32_t softwareVersion) {
  return static_cast<uint8_t>(softwareVersion);
}
inline uint8_t HardwareVersion(uint32_t driveIdentity) {
  return static_cast<uint8_t>(driveIdentity & 0x0F);
}
inline uint8_t ModelCode(uint32_t driveIdentity) {
  return static_cast<uint8_t>(driveIdentity >> 8);
}

// The open-loop duty of a mode word (signed byte in bits 8 to 15), and a mode word with it set.
int8_t OpenLoopDuty(uint32_t modeWord);
uint32_t WithOpenLoopDuty(uint32_t modeWord, int8_t dutyPercent);

// Sensor block n (1 to 8) of the encoder test block read from register 0: register 15 holds
// block 1 in its low byte and block 2 in its high byte, register 14 blocks 3 and 4, and so on
// down to register 12. 0 for a block outside 1 to 8.
uint8_t TestBlockByte(std::span<const uint8_t> data, int block);

}  // namespace kv8::drive
