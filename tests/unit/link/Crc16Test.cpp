/*
 * Checks ModbusCrc16 against known request, reply and exception frames, the standard check string
 * and an empty input, reading the result low byte first, as it goes on the line. It also compares
 * single bytes and two-byte inputs against a CRC computed bit by bit.
 */
#include "link/Crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv8::link {
namespace {

// Bit by bit, as CRC-16/MODBUS is defined, independent of the byte tables.
uint16_t BitwiseCrc(const std::vector<uint8_t>& data) {
  // Starts from 0xFFFF, so an empty input gives FF FF, as the "nothing" case expects.
  uint16_t crc = 0xFFFF;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      // Shifts right by one bit and folds in 0xA001 whenever the bit shifted out was 1.
      crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
  }
  return crc;
}

TEST(Crc16Test, KnownFramesGiveTheirCrcLowByteFirst) {
  struct Case {
    const char* name;
    std::vector<uint8_t> message;
    uint8_t firstOnLine;
    uint8_t secondOnLine;
  };
  const Case cases[] = {
      {"read 2 input registers from 16, node 1", {0x01, 0x04, 0x00, 0x10, 0x00, 0x02}, 0x70, 0x0E},
      {"read 2 holding registers from 124, node 17",
       {0x11, 0x03, 0x00, 0x7C, 0x00, 0x02},
       0x07,
       0x43},
      {"read the parameter block", {0x01, 0x03, 0x00, 0x00, 0x00, 0x2D}, 0x85, 0xD7},
      {"exception to a holding read", {0x01, 0x83, 0x02}, 0xC0, 0xF1},
      {"long write of -2 to 18",
       {0x01, 0x10, 0x00, 0x12, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFE},
       0xB3,
       0x2E},
      {"check string 123456789", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x37, 0x4B},
      {"nothing", {}, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint16_t crc = ModbusCrc16(c.message.data(), c.message.size());
    EXPECT_EQ(crc & 0xFF, c.firstOnLine);
    EXPECT_EQ(crc >> 8, c.secondOnLine);
  }
}

// A single byte reaches every entry of both tables, so a wrong entry cannot hide.
TEST(Crc16Test, EveryTableEntryAgreesWithTheBitwiseDefinition) {
  for (int byte = 0; byte < 256; ++byte) {
    // The three prefixes put three different CRC states in front of the second byte, so each byte
    // is also checked from states other than the initial one.
    for (uint8_t prefix : {0x00, 0x5A, 0xFF}) {
      const std::vector<uint8_t> message = {prefix, static_cast<uint8_t>(byte)};
      EXPECT_EQ(ModbusCrc16(message.data() + 1, 1), BitwiseCrc({message[1]})) << byte;
      EXPECT_EQ(ModbusCrc16(message.data(), 2), BitwiseCrc(message)) << byte;
    }
  }
}

}  // namespace
}  // namespace kv8::link
