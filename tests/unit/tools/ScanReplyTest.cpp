/*
 * Checks the scan's request and the verdict on each possible reply. `IdentityRequest` builds the
 * fixed frame for one node address. `JudgeScanReply` takes the address that was asked and the raw
 * reply bytes. It sorts the reply into silence, a found drive, a garbled frame, another address or
 * an exception. For a found drive it also yields the parsed identity fields.
 */
#include "tools/ScanReply.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/Crc16.h"

namespace kv8::tools {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the CRC from `ModbusCrc16`, low byte first, so the test frames end the way a real reply
// would.
Bytes CrcFramed(Bytes frame) {
  const uint16_t crc = link::ModbusCrc16(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  return frame;
}

TEST(ScanReplyTest, TheRequestIsTheConnectsIdentityRead) {
  const std::array<uint8_t, 8> request = IdentityRequest(1);
  EXPECT_EQ(Bytes(request.begin(), request.end()),
            (Bytes{0x01, 0x04, 0x00, 0x10, 0x00, 0x02, 0x70, 0x0E}));
  // Only the first byte follows the address argument; 247 shows that a large address passes
  // through unchanged.
  EXPECT_EQ(IdentityRequest(247)[0], 247);
}

TEST(ScanReplyTest, OnlyASoundReplyFromTheNodeAskedCounts) {
  // After the CRC is added, the frame is nine bytes: the address, function, count byte, four
  // identity bytes and two CRC bytes.
  const Bytes identity5 = CrcFramed({0x05, 0x04, 0x04, 0x02, 0x01, 0x11, 0x03});
  Bytes badCrc = identity5;
  // Swapping the two CRC bytes keeps the length but breaks the checksum.
  std::swap(badCrc[7], badCrc[8]);
  Bytes collided = identity5;  // a second copy one character late, 0 bits winning
  collided.push_back(0xFF);
  // Each byte from the end is ANDed with the byte before it in the clean frame, so the extra 0xFF
  // tail becomes the last CRC byte; byte 0 is left as it is.
  for (size_t i = collided.size() - 1; i > 0; --i)
    collided[i] &= identity5[i - 1];
  struct Case {
    const char* what;
    Bytes reply;
    ScanAnswer answer;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, ScanAnswer::Silent},
      {"identity", identity5, ScanAnswer::Found},
      {"bad CRC", badCrc, ScanAnswer::Garbled},
      {"two drives at once", collided, ScanAnswer::Garbled},
      {"cut short", Bytes(identity5.begin(), identity5.begin() + 6), ScanAnswer::Garbled},
      {"one stray byte", {0x05}, ScanAnswer::Garbled},
      {"another address", CrcFramed({0x06, 0x04, 0x04, 0x02, 0x01, 0x11, 0x03}),
       ScanAnswer::OtherAddress},
      {"another function", CrcFramed({0x05, 0x03, 0x04, 0x02, 0x01, 0x11, 0x03}),
       ScanAnswer::Garbled},
      {"exception", CrcFramed({0x05, 0x84, 0x02}), ScanAnswer::Exception},
      {"exception of another node", CrcFramed({0x07, 0x84, 0x02}), ScanAnswer::OtherAddress},
  };
  // Every reply is judged as if node 5 was asked, so address 6 or 7 counts as another node even
  // when the frame itself is sound.
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeScanReply(5, c.reply).answer, c.answer) << c.what;
  }
  // The four identity bytes 0x02, 0x01, 0x11 and 0x03 map in order to major 2, minor 1, model 17
  // and hardware 3.
  const ScanVerdict found = JudgeScanReply(5, identity5);
  ASSERT_TRUE(found.identity);
  EXPECT_EQ(found.identity->softwareMajor, 2);
  EXPECT_EQ(found.identity->softwareMinor, 1);
  EXPECT_EQ(found.identity->modelCode, 17);
  EXPECT_EQ(found.identity->hardwareVersion, 3);
  // The byte after the exception function byte is reported as the exception code.
  EXPECT_EQ(JudgeScanReply(5, CrcFramed({0x05, 0x84, 0x02})).exceptionCode, 2);
  // A reply from another node still reports which address answered, here 9.
  EXPECT_EQ(JudgeScanReply(5, CrcFramed({0x09, 0x84, 0x02})).address, 9);
}

}  // namespace
}  // namespace kv8::tools
