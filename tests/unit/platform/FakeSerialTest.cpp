/*
 * Tests the simulated serial line against a virtual clock. The fixture opens the "SIM" line at
 * 9600 baud with even parity and sets gap and total read timeouts. Each test then transmits or
 * schedules bytes on the line side, advances the clock, and checks what the device or peer got and
 * at which virtual microsecond. Every timing expectation is built from kCharacterUs, which integer
 * division makes 1145 us, so eight characters take 9160 us.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/FakeSerial.h"

namespace kv8::platform {
namespace {

// 9600 baud, 8E1: 11 bits a character.
constexpr int64_t kCharacterUs = 11 * 1'000'000 / 9600;

class FakeSerialTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so clock exists before system takes it, and system
  // exists before AddLine hands back the line reference.
  FakeSerialTest() : system(clock), line(system.AddLine("SIM")) {
    device = system.Open("SIM");
    LineSettings settings;
    settings.baudRate = 9600;
    settings.parity = 2;
    device->SetLineSettings(settings);
    // With these timeouts, a 15 ms pause after data ends a read, and a silent 7-byte read ends at
    // (250 + 7) ms, as the silence case below expects.
    device->SetTimeouts({15, 1, 250, 1, 250});
  }

  uint32_t Read(uint32_t count) {
    buffer.assign(count, 0);
    uint32_t got = 0;
    EXPECT_TRUE(device->Read(buffer.data(), count, got));
    // The buffer is cut to the bytes actually read so tests can compare it whole.
    buffer.resize(got);
    return got;
  }

  VirtualClock clock;
  FakeSerialSystem system;
  FakeLine& line;
  std::unique_ptr<SerialDevice> device;
  std::vector<uint8_t> buffer;
};

TEST_F(FakeSerialTest, PeerHearsAWriteWhenItsLastByteHasLeftTheWire) {
  Duration heardAt{-1};
  std::vector<uint8_t> heard;
  line.SetPeer([&](std::span<const uint8_t> bytes, const LineSettings& settings) {
    heardAt = clock.Now();
    heard.assign(bytes.begin(), bytes.end());
    EXPECT_EQ(settings.parity, 2);
  });
  const uint8_t frame[] = {0x01, 0x04, 0x00, 0x10, 0x00, 0x02, 0x70, 0x0E};
  uint32_t written = 0;
  ASSERT_TRUE(device->Write(frame, 8, written));
  EXPECT_EQ(written, 8u);
  // The peer is only called once the virtual clock passes the moment the last character leaves, so
  // the clock must be advanced.
  clock.Sleep(Milliseconds(100));
  EXPECT_EQ(heardAt.count(), 8 * kCharacterUs);
  EXPECT_EQ(heard, std::vector<uint8_t>(frame, frame + 8));
}

TEST_F(FakeSerialTest, ReadEndsOnCountOnGapOrOnTotalTimeout) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> transmissions;  // at ms, bytes
    uint32_t count;
    uint32_t expectedBytes;
    int64_t expectedEndUs;
  };
  // The count case stops after 3 characters, at 3435 us. The gap case has 2 bytes by 2290 us and
  // then waits the 15 ms gap, ending at 17290 us. A 10 ms pause is shorter than the gap, so that
  // read runs on to 10000 + 2290 = 12290 us.
  const Case cases[] = {
      {"count", {{0, {1, 2, 3, 4, 5}}}, 3, 3, 3 * kCharacterUs},
      {"gap after first burst", {{0, {1, 2}}, {40, {3, 4}}}, 4, 2, 2 * kCharacterUs + 15'000},
      {"short gap is bridged", {{0, {1, 2}}, {10, {3, 4}}}, 4, 4, 10'000 + 2 * kCharacterUs},
      {"silence", {}, 7, 0, (250 + 7) * 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Duration start = clock.Now();
    for (const auto& [atMs, bytes] : c.transmissions) {
      clock.Schedule(start + Milliseconds(atMs),
                     [this, bytes = bytes] { line.TransmitToDevice(bytes); });
    }
    EXPECT_EQ(Read(c.count), c.expectedBytes);
    EXPECT_EQ((clock.Now() - start).count(), c.expectedEndUs);
    // Drain what is left so that the next case starts on a quiet line.
    clock.Sleep(Milliseconds(100));
    device->Close();
    // Each case gets a freshly opened device.
    device = system.Open("SIM");
    ASSERT_NE(device, nullptr);
  }
}

TEST_F(FakeSerialTest, BytesQueuedAtCloseAreLostAndTheLineIsExclusive) {
  line.TransmitToDevice(std::vector<uint8_t>{9, 9, 9});
  clock.Sleep(Milliseconds(10));
  EXPECT_EQ(system.Open("SIM"), nullptr);  // in use
  ASSERT_TRUE(device->Close());
  device = system.Open("SIM");
  ASSERT_NE(device, nullptr);
  // The three bytes reached the device before Close, yet after reopening none are read and the
  // read still reports success.
  EXPECT_EQ(Read(3), 0u);
  EXPECT_EQ(system.Open("NOPE"), nullptr);
}

TEST_F(FakeSerialTest, DiscardInputDropsWhatArrivedButNotWhatIsStillOnTheWire) {
  line.TransmitToDevice(std::vector<uint8_t>{1, 2, 3, 4});
  // After two and a half character times, bytes 1 and 2 have arrived and byte 3 is still on the
  // wire.
  clock.Sleep(Duration(2 * kCharacterUs + kCharacterUs / 2));
  ASSERT_TRUE(device->DiscardInput());
  EXPECT_EQ(Read(4), 2u);
  EXPECT_EQ(buffer, (std::vector<uint8_t>{3, 4}));
  ASSERT_TRUE(device->Close());
  EXPECT_FALSE(device->DiscardInput());
}

TEST_F(FakeSerialTest, RefusedSettingFailsOnlyWhenItChanges) {
  line.RefuseSetting(FakeLine::Setting::Parity, true);
  LineSettings settings;
  ASSERT_TRUE(device->GetLineSettings(settings));
  // Writing back the unchanged block passes even though parity is refused, because parity is still
  // the 2 set by the fixture.
  EXPECT_TRUE(device->SetLineSettings(settings));
  settings.parity = 1;
  EXPECT_FALSE(device->SetLineSettings(settings));
  settings.parity = 2;
  settings.baudRate = 19200;
  EXPECT_TRUE(device->SetLineSettings(settings));
}

}  // namespace
}  // namespace kv8::platform
