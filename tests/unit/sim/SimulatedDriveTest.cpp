/*
 * Tests a simulated drive that answers on a fake serial line under a virtual clock, seen from a
 * fake device opened on the same line. The fixture builds the clock, the serial system, the line
 * and the drive, then opens the device at 9600 baud with even parity and read timeouts. Each test
 * writes request bytes and reads what comes back within those timeouts, so replies, faults, line
 * settings, boot-loader records and pinned registers show up only as bytes and clock time. Two
 * lifetime tests build their own objects to check a drive destroyed with an answer due and a drive
 * moved to another line.
 */
#include "sim/SimulatedDrive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SimFrames.h"
#include "platform/FakeSerial.h"

namespace kv8::sim {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::Duration;

// Sets only rate, byte size and parity; every other field keeps its default. Parity code 2 is the
// even parity of the fixture's 8E1.
platform::LineSettings Line(uint32_t baud, uint8_t byteSize, uint8_t parity) {
  platform::LineSettings s;
  s.baudRate = baud;
  s.byteSize = byteSize;
  s.parity = parity;
  return s;
}

// The tool's end of the line: a fake device with the port driver's timeouts (15 ms between
// bytes, 250 ms plus 1 ms per byte in all), at 9600 baud 8E1.
class SimulatedDriveTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order: system_ needs clock_, line_ refers to the line
  // AddLine creates, and drive_ needs both. Reordering the declarations would hand on objects not
  // yet built.
  SimulatedDriveTest() : system_(clock_), line_(system_.AddLine("SIM")), drive_(clock_, line_) {
    device_ = system_.Open("SIM");
    SetLine(Line(9600, 8, 2));
    device_->SetTimeouts(platform::Timeouts{15, 1, 250, 0, 0});
  }

  void SetLine(const platform::LineSettings& settings) { device_->SetLineSettings(settings); }

  void Write(const Bytes& bytes) {
    uint32_t written = 0;
    // ASSERT_TRUE here returns only from this helper, not from the calling test, so a failed write
    // still lets the test go on to its read.
    ASSERT_TRUE(device_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), written));
  }

  // The buffer is shrunk to the bytes that arrived before the timeouts ended, so a silent drive
  // gives an empty vector and a cut reply a shorter one.
  Bytes Read(uint32_t count) {
    Bytes bytes(count);
    uint32_t got = 0;
    EXPECT_TRUE(device_->Read(bytes.data(), count, got));
    bytes.resize(got);
    return bytes;
  }

  Bytes Exchange(const Bytes& request, uint32_t expected) {
    Write(request);
    return Read(expected);
  }

  platform::VirtualClock clock_;
  platform::FakeSerialSystem system_;
  platform::FakeLine& line_;
  SimulatedDrive drive_;
  std::unique_ptr<platform::SerialDevice> device_;
};

// A read of input registers 16 and 17 from node 1. Its 9-byte reply is node, function, byte count
// 4, four data bytes and two CRC bytes.
const Bytes kIdentityRequest = testing::Request(1, 0x04, 16, 2);
const Bytes kIdentityReply = testing::WithCrc({0x01, 0x04, 0x04, 0x01, 0x05, 0x10, 0x01});

// At 9600 baud an 11-bit character takes 11/9600 s = 1145.8 us, and 3.5 characters take 4007.5 us.
// The test expects the whole microseconds below these values.
TEST_F(SimulatedDriveTest, AnswersAfterTheSilenceAtTheLinesPace) {
  Write(kIdentityRequest);
  EXPECT_EQ(Read(9), kIdentityReply);
  // 11-bit characters of 1145 us: request 8 characters, silence 3.5, reply 9.
  EXPECT_EQ(clock_.Now(), Duration(8 * 1145 + 4007 + 9 * 1145));
  // Nothing stays scheduled: the drive keeps up with the clock only when asked.
  EXPECT_FALSE(clock_.NextEventTime());
}

// A single-register write is answered by an echo of its 8 bytes. The read of register 13 then
// returns 0x05DC, which is 1500.
TEST_F(SimulatedDriveTest, WritesAndReadsThroughTheLine) {
  const Bytes write = testing::Request(1, 0x06, 13, 1500);
  EXPECT_EQ(Exchange(write, 8), write);
  EXPECT_EQ(Exchange(testing::Request(1, 0x03, 13, 1), 7),
            testing::WithCrc({0x01, 0x03, 0x02, 0x05, 0xDC}));
  EXPECT_EQ(drive_.Holding(13), 1500);
}

// The drive listens at 9600 8E1, so each setting in the loop differs from it in one respect and
// gets no reply. The drive still records each frame, which gives a count of 3. Once the drive's
// format is changed to match the port, the same request is answered.
TEST_F(SimulatedDriveTest, FramesAtOtherLineSettingsAreNotUnderstood) {
  for (const auto& settings : {Line(19200, 8, 2), Line(9600, 8, 0), Line(9600, 7, 2)}) {
    SetLine(settings);
    EXPECT_EQ(Exchange(kIdentityRequest, 9), Bytes{}) << settings.baudRate;
  }
  EXPECT_EQ(drive_.TakeReceivedFrames().size(), 3u);
  drive_.SetLineFormat({19200, 8, 0, 0});
  SetLine(Line(19200, 8, 0));
  EXPECT_EQ(Exchange(kIdentityRequest, 9), kIdentityReply);
}

// Each device Write arrives as one frame. Taking the frames empties the store, so a second take is
// empty. 37 bytes is the size of a full reply to 16 registers: 3 + 32 + 2.
TEST_F(SimulatedDriveTest, ReceivedFramesAreOneDeviceWriteEach) {
  const Bytes other = testing::Request(7, 0x04, 0, 16);
  Exchange(kIdentityRequest, 9);
  Exchange(other, 37);
  EXPECT_EQ(drive_.TakeReceivedFrames(), (std::vector<Bytes>{kIdentityRequest, other}));
  EXPECT_TRUE(drive_.TakeReceivedFrames().empty());
}

// Each fault applies to one reply only. The clean exchange after it shows the drive back to
// normal. Bytes 7 and 8 are the reply's CRC. The garbage case reads 12 bytes, 3 of prefix plus the
// 9 of the reply. The exception reply sets the high bit of the function code, giving 0x84.
TEST_F(SimulatedDriveTest, EveryModbusFaultSeenFromTheLine) {
  struct Case {
    const char* name;
    Fault fault;
    uint32_t readCount;
    Bytes seen;
  };
  Bytes swapped = kIdentityReply;
  std::swap(swapped[7], swapped[8]);
  Bytes dropped = kIdentityReply;
  dropped.erase(dropped.begin() + 4);
  Bytes garbage = {0xFF, 0x00, 0x55};
  garbage.insert(garbage.end(), kIdentityReply.begin(), kIdentityReply.end());
  const Case cases[] = {
      {"silent", {FaultKind::Silent}, 9, {}},
      {"badcrc", {FaultKind::BadCrc}, 9, swapped},
      {"short", {FaultKind::Short}, 9, Bytes(kIdentityReply.begin(), kIdentityReply.begin() + 4)},
      {"exception", {FaultKind::Exception, 2}, 9, testing::WithCrc({0x01, 0x84, 0x02})},
      {"delay", {FaultKind::Delay, 300}, 9, {}},
      {"drop", {FaultKind::DropByte}, 9, dropped},
      {"garbage", {FaultKind::Garbage}, 12, garbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drive_.SetFault(c.fault, 1);
    EXPECT_EQ(Exchange(kIdentityRequest, c.readCount), c.seen);
    // A late reply comes after the read has given up.
    if (c.fault.kind == FaultKind::Delay) {
      EXPECT_EQ(Read(9), kIdentityReply);
    }
    clock_.Sleep(platform::Milliseconds(100));
    EXPECT_EQ(Exchange(kIdentityRequest, 9), kIdentityReply);
  }
}

// A fault set without a count stays in force for every request until ClearFaults.
TEST_F(SimulatedDriveTest, FaultWithoutCountLastsUntilCleared) {
  drive_.SetFault({FaultKind::Silent});
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Exchange(kIdentityRequest, 9), Bytes{});
  drive_.ClearFaults();
  EXPECT_EQ(Exchange(kIdentityRequest, 9), kIdentityReply);
}

// The write-multiple to register 256 is answered like any other, with node, function, start 0x0100
// and count 2, and it switches the drive to its boot loader. Records there are acknowledged with a
// single '$'. The frame count of 6 includes the cut record and the record sent at the wrong rate.
TEST_F(SimulatedDriveTest, FirmwareUpdateOverTheLine) {
  const Bytes entry = testing::WriteMultiple(1, 256, {0x424F, 0x4F54});
  EXPECT_EQ(Exchange(entry, 8), testing::WithCrc({0x01, 0x10, 0x01, 0x00, 0x00, 0x02}));
  EXPECT_TRUE(drive_.InBootLoader());
  EXPECT_EQ(Exchange({0x53, 0x07, 0x03, 0xAA, 0xBB, 0xCC}, 1), Bytes{'$'});
  // A record cut short gets no answer, nor one sent at another baud rate.
  EXPECT_EQ(Exchange({0x53, 0x07, 0x03, 0xAA}, 1), Bytes{});
  SetLine(Line(19200, 8, 2));
  EXPECT_EQ(Exchange({0x53, 0x07, 0x00}, 1), Bytes{});
  SetLine(Line(9600, 8, 2));
  EXPECT_EQ(Exchange({0x53, 0x37, 0x00}, 1), Bytes{'$'});
  EXPECT_FALSE(drive_.InBootLoader());
  // Leaving the boot loader changed register 16 from 0x0105 to 0x0106.
  EXPECT_EQ(Exchange(kIdentityRequest, 9),
            testing::WithCrc({0x01, 0x04, 0x04, 0x01, 0x06, 0x10, 0x01}));
  EXPECT_EQ(drive_.TakeReceivedFrames().size(), 6u);
}

// BadAck and NoAck last one record each. SetBootAck changes the acknowledgement for good, and
// nullopt leaves records unanswered.
TEST_F(SimulatedDriveTest, BootAcknowledgementFaultsSeenFromTheLine) {
  drive_.EnterBootLoader();
  EXPECT_EQ(Exchange(kIdentityRequest, 9), Bytes{});  // no Modbus in the boot loader
  const Bytes record = {0x53, 0x31, 0x01, 0x00};
  drive_.SetFault({FaultKind::BadAck, '#'}, 1);
  EXPECT_EQ(Exchange(record, 1), Bytes{'#'});
  drive_.SetFault({FaultKind::NoAck}, 1);
  EXPECT_EQ(Exchange(record, 1), Bytes{});
  drive_.SetBootAck('C');
  EXPECT_EQ(Exchange(record, 1), Bytes{'C'});
  drive_.SetBootAck(std::nullopt);
  EXPECT_EQ(Exchange(record, 1), Bytes{});
  drive_.LeaveBootLoader();
  EXPECT_EQ(Exchange(kIdentityRequest, 9), kIdentityReply);
}

// The write to register 42 starts the jog. NextEventTime stays empty, so the motion is not driven
// by scheduled events. Inputs 2 and 3 hold the position's high and low words, which are joined
// into a signed 32-bit value.
TEST_F(SimulatedDriveTest, TheAxisMovesBetweenFramesWithoutEvents) {
  Exchange(testing::Request(1, 0x06, 42, 0x0005), 8);  // jog +
  clock_.Sleep(platform::Milliseconds(1000));
  EXPECT_FALSE(clock_.NextEventTime());
  const auto position = static_cast<int32_t>((uint32_t{drive_.Input(2)} << 16) | drive_.Input(3));
  EXPECT_GT(position, 4000);
  EXPECT_LT(position, 5200);
}

// The identity reply shows register 16 as the software version (02 03) and register 17 as the
// model code 33 = 0x21 in the high byte and the hardware version 2 in the low byte. After
// SetNode(5), requests to node 1 get no answer.
TEST_F(SimulatedDriveTest, ApiSetsIdentityNodeAndPins) {
  drive_.SetModelCode(33);
  drive_.SetHardwareVersion(2);
  drive_.SetSoftwareVersion(0x0203);
  drive_.SetNode(5);
  EXPECT_EQ(Exchange(kIdentityRequest, 9), Bytes{});
  EXPECT_EQ(Exchange(testing::Request(5, 0x04, 16, 2), 9),
            testing::WithCrc({0x05, 0x04, 0x04, 0x02, 0x03, 0x21, 0x02}));
  // Pinned registers ignore writes from the line, so the write of 100 leaves 777 in place. Set*
  // calls after unpinning take effect.
  drive_.PinInput(1, 0x0020);
  drive_.PinHolding(13, 777);
  EXPECT_EQ(Exchange(testing::Request(5, 0x04, 1, 1), 7),
            testing::WithCrc({0x05, 0x04, 0x02, 0x00, 0x20}));
  Exchange(testing::Request(5, 0x06, 13, 100), 8);
  EXPECT_EQ(drive_.Holding(13), 777);
  drive_.UnpinInput(1);
  drive_.UnpinHolding(13);
  drive_.SetHolding(13, 900);
  drive_.SetInput(16, 0x0301);
  EXPECT_EQ(drive_.Holding(13), 900);
  EXPECT_EQ(drive_.Input(16), 0x0301);
}

// Advancing the clock after the drive is gone must not run its pending answer, and no bytes reach
// the device.
TEST(SimulatedDriveLifetime, AnAnswerStillDueWhenTheDriveGoesDoesNothing) {
  platform::VirtualClock clock;
  platform::FakeSerialSystem system(clock);
  platform::FakeLine& line = system.AddLine("SIM");
  auto drive = std::make_unique<SimulatedDrive>(clock, line);
  auto device = system.Open("SIM");
  platform::LineSettings settings;
  settings.parity = 2;
  device->SetLineSettings(settings);
  uint32_t written = 0;
  device->Write(kIdentityRequest.data(), 8, written);
  clock.AdvanceTo(platform::Milliseconds(10));  // the request has arrived, the answer is due
  drive.reset();
  clock.AdvanceTo(platform::Milliseconds(100));
  uint8_t buffer[16];
  uint32_t got = 0;
  device->SetTimeouts(platform::Timeouts{15, 1, 10, 0, 0});
  device->Read(buffer, sizeof buffer, got);
  EXPECT_EQ(got, 0u);
}

// After AttachTo, bytes written on line A no longer reach the drive.
TEST(SimulatedDriveLifetime, AttachesToAnotherLine) {
  platform::VirtualClock clock;
  platform::FakeSerialSystem system(clock);
  platform::FakeLine& first = system.AddLine("A");
  platform::FakeLine& second = system.AddLine("B");
  SimulatedDrive drive(clock, first);
  drive.AttachTo(second);
  auto device = system.Open("A");
  platform::LineSettings settings;
  settings.parity = 2;
  device->SetLineSettings(settings);
  uint32_t written = 0;
  device->Write(kIdentityRequest.data(), 8, written);
  clock.AdvanceTo(platform::Milliseconds(100));
  EXPECT_TRUE(drive.TakeReceivedFrames().empty());
}

}  // namespace
}  // namespace kv8::sim
