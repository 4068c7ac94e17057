/*
 * Checks LineFormat's matching of serial settings and DriveResponder's handling of incoming frames
 * for a DriveModel. Normally the responder answers Modbus requests at its node address and line
 * settings. After the boot word is written, or after EnterBootLoader, it accepts boot records on
 * its own line and answers each with one acknowledge byte. The fixture sends frames through Send,
 * optionally naming the line settings they arrived with, and collects the responder's event texts.
 */
#include "sim/DriveResponder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimFrames.h"

namespace kv8::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Stop bits default to 0.
platform::LineSettings Settings(uint32_t baud, uint8_t byteSize, uint8_t parity,
                                uint8_t stopBits = 0) {
  platform::LineSettings s;
  s.baudRate = baud;
  s.byteSize = byteSize;
  s.parity = parity;
  s.stopBits = stopBits;
  return s;
}

TEST(LineFormatTest, UnderstandsOnlyItsOwnBaudSizeAndParity) {
  const LineFormat format;  // 9600 8E1
  // Parity 2 is the even parity of the default 8E1 format.
  EXPECT_TRUE(format.Understands(Settings(9600, 8, 2)));
  EXPECT_TRUE(format.Understands(Settings(9600, 8, 2, 2)));  // a second stop bit is only a pause
  EXPECT_FALSE(format.Understands(Settings(19200, 8, 2)));
  EXPECT_FALSE(format.Understands(Settings(9600, 7, 2)));
  EXPECT_FALSE(format.Understands(Settings(9600, 8, 0)));
  EXPECT_FALSE(format.Understands(Settings(9600, 8, 1)));
  // 11 bits per character: a start bit, 8 data bits, a parity bit and a stop bit; 8N2 at 19200
  // also gives 11.
  EXPECT_EQ(format.BitsPerCharacter(), 11);
  EXPECT_EQ((LineFormat{19200, 8, 0, 2}).BitsPerCharacter(), 11);
}

class DriveResponderTest : public ::testing::Test {
 protected:
  // Every event text from the responder is collected in events_ for checks.
  DriveResponderTest() : responder_(model_) {
    responder_.SetEventSink([this](const std::string& text) { events_.push_back(text); });
  }

  // Frames are sent as not overlong, and a null sentWith gives no line settings. An empty result
  // means the responder stayed silent.
  std::optional<Bytes> Send(const Bytes& bytes, const platform::LineSettings* sentWith = nullptr) {
    auto answer = responder_.OnFrame(ReceivedFrame{bytes, false}, sentWith);
    if (!answer) return std::nullopt;
    return answer->bytes;
  }

  // model_ is declared before responder_, so it exists when the constructor hands it to the
  // responder.
  DriveModel model_;
  DriveResponder responder_;
  std::vector<std::string> events_;
};

TEST_F(DriveResponderTest, FirmwareUpdateRaisesTheVersionAndReturnsToModbus) {
  // Writes the boot word to the boot entry pair at 256, which switches the responder to the boot
  // loader.
  const Bytes entry = testing::WriteMultiple(1, 256, {0x424F, 0x4F54});
  ASSERT_TRUE(Send(entry));
  EXPECT_TRUE(responder_.InBootLoader());
  // Modbus is not understood by the boot loader: a request is no well-formed record.
  EXPECT_FALSE(Send(testing::Request(1, 0x04, 16, 2)));
  EXPECT_EQ(Send({0x53, 0x07, 0x03, 0xAA, 0xBB, 0xCC}), Bytes{'$'});
  EXPECT_EQ(Send({0x53, 0x37, 0x00}), Bytes{'$'});
  EXPECT_FALSE(responder_.InBootLoader());
  // Input 16 now shows 0x0106, one above the default 0x0105.
  EXPECT_EQ(model_.Input(16), 0x0106);
  ASSERT_FALSE(events_.empty());
  EXPECT_NE(events_.back().find("software 1.6"), std::string::npos);
}

TEST_F(DriveResponderTest, VersionRecordSetsTheNewVersion) {
  responder_.EnterBootLoader();
  EXPECT_EQ(Send({'K', 'V', 0x02, 0x03, 0x00}), Bytes{'$'});
  EXPECT_EQ(Send({0x53, 0x37, 0x00}), Bytes{'$'});
  // The version comes from the record's bytes instead of being raised by one.
  EXPECT_EQ(model_.Input(16), 0x0300);
}

TEST_F(DriveResponderTest, BootLoaderListensAt9600EvenParityWhateverTheModbusLine) {
  responder_.SetModbusLine({19200, 8, 0, 0});
  const auto modbus = Settings(19200, 8, 0);
  const auto boot = Settings(9600, 8, 2);
  EXPECT_TRUE(Send(testing::Request(1, 0x04, 16, 2), &modbus));
  // The same request arriving with the boot loader's settings gets no answer while in Modbus mode.
  EXPECT_FALSE(Send(testing::Request(1, 0x04, 16, 2), &boot));
  responder_.EnterBootLoader();
  EXPECT_FALSE(Send({0x53, 0x07, 0x00}, &modbus));
  EXPECT_EQ(Send({0x53, 0x07, 0x00}, &boot), Bytes{'$'});
}

TEST_F(DriveResponderTest, AckCanBeChangedOrSilenced) {
  responder_.EnterBootLoader();
  responder_.SetBootAck('C');
  EXPECT_EQ(Send({0x53, 0x07, 0x00}), Bytes{'C'});
  responder_.SetBootAck(std::nullopt);
  EXPECT_FALSE(Send({0x53, 0x07, 0x00}));
  responder_.SetBootAck('$');
  // A fault set with a count of 1 applies to the next frame only.
  responder_.Faults().Set({FaultKind::BadAck, '!'}, 1);
  EXPECT_EQ(Send({0x53, 0x07, 0x00}), Bytes{'!'});
  responder_.Faults().Set({FaultKind::NoAck}, 1);
  EXPECT_FALSE(Send({0x53, 0x07, 0x00}));
  // After the one-frame fault, the normal acknowledge returns.
  EXPECT_EQ(Send({0x53, 0x07, 0x00}), Bytes{'$'});
  // Modbus faults leave the boot loader alone.
  responder_.Faults().Set({FaultKind::Silent});
  EXPECT_EQ(Send({0x53, 0x07, 0x00}), Bytes{'$'});
}

TEST_F(DriveResponderTest, OverlongBurstsAreIgnored) {
  Bytes request = testing::Request(1, 0x04, 16, 2);
  // Frames flagged as overlong get no answer, both as Modbus requests and as boot records.
  EXPECT_FALSE(responder_.OnFrame(ReceivedFrame{request, true}, nullptr));
  responder_.EnterBootLoader();
  EXPECT_FALSE(responder_.OnFrame(ReceivedFrame{{0x53, 0x07, 0x00}, true}, nullptr));
}

TEST_F(DriveResponderTest, NodeAddressIsSettable) {
  responder_.SetNode(44);
  // After the change, requests to node 1 go unanswered.
  EXPECT_FALSE(Send(testing::Request(1, 0x04, 16, 2)));
  EXPECT_TRUE(Send(testing::Request(44, 0x04, 16, 2)));
}

}  // namespace
}  // namespace kv8::sim
