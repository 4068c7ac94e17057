/*
 * Checks the Modbus CRC-16 helpers against known values. It also checks that appending puts the
 * low byte first, and that validation rejects swapped CRC bytes and a frame too short to hold a
 * CRC.
 */
#include "sim/SlaveCrc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv8::sim {
namespace {

struct CrcCase {
  std::vector<uint8_t> data;
  uint16_t crc;
};

// The empty input gives 0xFFFF, the value the CRC starts from.
TEST(SlaveCrcTest, MatchesKnownModbusVectors) {
  const std::string check = "123456789";
  const CrcCase cases[] = {
      {std::vector<uint8_t>(check.begin(), check.end()), 0x4B37},  // the CRC-16/MODBUS check value
      {{0x01, 0x04, 0x00, 0x10, 0x00, 0x02}, 0x0E70},  // read input 16..17 of node 1: 70 0E
      {{0x01, 0x03, 0x00, 0x00, 0x00, 0x2D}, 0xD785},  // read holding 0..44: 85 D7
      {{}, 0xFFFF},
  };
  for (const CrcCase& c : cases)
    EXPECT_EQ(SlaveCrc16(c.data), c.crc);
}

// 0x0E70 is appended as 70 0E. Swapping those two bytes makes the frame invalid.
TEST(SlaveCrcTest, AppendsLowByteFirstAndChecksIt) {
  std::vector<uint8_t> frame = {0x01, 0x04, 0x00, 0x10, 0x00, 0x02};
  AppendSlaveCrc(frame);
  EXPECT_EQ(frame, (std::vector<uint8_t>{0x01, 0x04, 0x00, 0x10, 0x00, 0x02, 0x70, 0x0E}));
  EXPECT_TRUE(HasValidSlaveCrc(frame));
  std::swap(frame[6], frame[7]);
  EXPECT_FALSE(HasValidSlaveCrc(frame));
  EXPECT_FALSE(HasValidSlaveCrc(std::vector<uint8_t>{0x01, 0x02}));
}

}  // namespace
}  // namespace kv8::sim
