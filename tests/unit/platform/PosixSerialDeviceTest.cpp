#include "platform/PosixSerialDevice.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "unit/platform/PseudoTerminal.h"

namespace kv8::platform {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// The port driver's timeouts: a 15 ms gap ends a read, silence ends it after 250 + n ms.
constexpr Timeouts kDriverTimeouts{15, 1, 250, 1, 250};
// The same gap rule, but a total time no test machine comes near: a read that returns early
// returned for its count, its gap or a hang-up, never for its total time.
constexpr Timeouts kPatientTimeouts{15, 1, 5000, 1, 5000};

milliseconds Since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - start);
}

class PosixSerialDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.IsOpen());
    device_ = PosixSerialDevice::Open(pty_.SlavePath());
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(device_->SetTimeouts(kPatientTimeouts));
  }

  std::vector<uint8_t> ReadFromDevice(uint32_t count, bool* ok = nullptr) {
    std::vector<uint8_t> buffer(count);
    uint32_t bytesRead = 0;
    const bool result = device_->Read(buffer.data(), count, bytesRead);
    if (ok != nullptr) *ok = result;
    buffer.resize(bytesRead);
    return buffer;
  }

  testing::PseudoTerminal pty_;
  std::unique_ptr<PosixSerialDevice> device_;
};

TEST_F(PosixSerialDeviceTest, RecognisesPseudoTerminal) {
  EXPECT_TRUE(device_->IsPseudoTerminal());
}

TEST_F(PosixSerialDeviceTest, ReadReturnsWhenCountArrived) {
  ASSERT_TRUE(pty_.Send({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const auto start = SteadyClock::now();
  bool ok = false;
  EXPECT_EQ(ReadFromDevice(8, &ok), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(ok);
  EXPECT_LT(Since(start), milliseconds(2500));
  // The rest stays queued for the next read.
  EXPECT_EQ(ReadFromDevice(2), (std::vector<uint8_t>{9, 10}));
}

TEST_F(PosixSerialDeviceTest, GapAfterDataEndsRead) {
  ASSERT_TRUE(pty_.Send({0x01, 0x83, 0x02}));
  std::thread late([this] {
    std::this_thread::sleep_for(milliseconds(300));
    pty_.Send({0xC0, 0xF1});
  });
  const auto start = SteadyClock::now();
  bool ok = false;
  EXPECT_EQ(ReadFromDevice(7, &ok), (std::vector<uint8_t>{0x01, 0x83, 0x02}));
  EXPECT_TRUE(ok);
  EXPECT_LT(Since(start), milliseconds(2500));
  late.join();
  EXPECT_EQ(ReadFromDevice(4), (std::vector<uint8_t>{0xC0, 0xF1}));
}

TEST_F(PosixSerialDeviceTest, SilenceEndsReadAfterTotalTime) {
  ASSERT_TRUE(device_->SetTimeouts(kDriverTimeouts));
  const auto start = SteadyClock::now();
  bool ok = false;
  EXPECT_TRUE(ReadFromDevice(37, &ok).empty());
  EXPECT_TRUE(ok) << "a timed-out read is no failure of the read call";
  const milliseconds elapsed = Since(start);
  EXPECT_GE(elapsed, milliseconds(250 + 37));
  EXPECT_LT(elapsed, milliseconds(3000));
}

TEST_F(PosixSerialDeviceTest, BytesPassUntouchedBothWays) {
  // NUL, 0xFF, CR, LF, XON, XOFF, ^C, ^D, ^Z, DEL, ESC: each would be eaten or changed by a tty
  // left in cooked mode or with software flow control.
  const std::vector<uint8_t> bytes{0x00, 0xFF, 0x0D, 0x0A, 0x11, 0x13,
                                   0x03, 0x04, 0x1A, 0x7F, 0x1B, 0x0D};
  ASSERT_TRUE(pty_.Send(bytes));
  EXPECT_EQ(ReadFromDevice(static_cast<uint32_t>(bytes.size())), bytes);

  uint32_t written = 0;
  EXPECT_TRUE(device_->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), written));
  EXPECT_EQ(written, bytes.size());
  EXPECT_EQ(pty_.Receive(bytes.size()), bytes);
}

TEST_F(PosixSerialDeviceTest, HangUpFailsPendingReadQuickly) {
  std::thread hangUp([this] {
    std::this_thread::sleep_for(milliseconds(100));
    pty_.CloseMaster();
  });
  const auto start = SteadyClock::now();
  bool ok = true;
  ReadFromDevice(8, &ok);
  hangUp.join();
  EXPECT_FALSE(ok);
  EXPECT_LT(Since(start), milliseconds(2500)) << "a dead line must not wait out the total time";
}

TEST_F(PosixSerialDeviceTest, ReadsAndWritesAfterHangUpFailAtOnce) {
  pty_.CloseMaster();
  const auto start = SteadyClock::now();
  for (int i = 0; i < 3; ++i) {
    bool ok = true;
    ReadFromDevice(8, &ok);
    EXPECT_FALSE(ok);
    const uint8_t byte = 0x55;
    uint32_t written = 0;
    EXPECT_FALSE(device_->Write(&byte, 1, written));
  }
  EXPECT_LT(Since(start), milliseconds(2500));
}

TEST_F(PosixSerialDeviceTest, ReopenDiscardsStaleInput) {
  ASSERT_TRUE(pty_.Send({0x01, 0x03, 0x02}));
  std::this_thread::sleep_for(milliseconds(50));
  ASSERT_TRUE(device_->Close());
  device_ = PosixSerialDevice::Open(pty_.SlavePath());
  ASSERT_NE(device_, nullptr);
  ASSERT_TRUE(device_->SetTimeouts({15, 1, 100, 1, 250}));
  EXPECT_TRUE(ReadFromDevice(3).empty());
}

TEST_F(PosixSerialDeviceTest, OpenIsExclusive) {
  EXPECT_EQ(PosixSerialDevice::Open(pty_.SlavePath()), nullptr);
  ASSERT_TRUE(device_->Close());
  auto again = PosixSerialDevice::Open(pty_.SlavePath());
  EXPECT_NE(again, nullptr) << "closing gives the port free again";
}

// What the other side sent before the discard is gone; what it sends afterwards is read.
TEST_F(PosixSerialDeviceTest, DiscardInputDropsOnlyWhatHasArrived) {
  ASSERT_TRUE(pty_.Send({0x01, 0x04, 0x04}));
  std::this_thread::sleep_for(milliseconds(50));
  ASSERT_TRUE(device_->DiscardInput());
  ASSERT_TRUE(pty_.Send({0x01, 0x06}));
  EXPECT_EQ(ReadFromDevice(2), (std::vector<uint8_t>{0x01, 0x06}));
}

// The other side flushing its output while a read waits can leave poll() saying "readable" and
// read() finding nothing: no byte yet, the line is still up.
// A read that finds nothing after poll() said readable: only a hang-up ends the line. (The race
// that produces it, the other side flushing between poll() and read(), cannot be forced on a pty.)
TEST(EmptyReadAfterPollTest, OnlyAHangUpEndsTheLine) {
  struct Case {
    const char* what;
    bool pollSawHangUp;
    int error;
    bool lineUp;
  } const cases[] = {
      {"read() gave 0: input flushed meanwhile", false, 0, true},
      {"EAGAIN: nothing there yet", false, EAGAIN, true},
      {"EINTR: a signal came first", false, EINTR, true},
      {"read() gave 0 and poll() saw a hang-up", true, 0, false},
      {"EIO: the terminal hung up", false, EIO, false},
      {"ENODEV: the adapter went away", false, ENODEV, false},
      {"ENXIO: the device is gone", false, ENXIO, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EmptyReadLeavesLineUp(c.pollSawHangUp, c.error), c.lineUp) << c.what;
  }
}

TEST_F(PosixSerialDeviceTest, ClosedDeviceRefusesEverything) {
  ASSERT_TRUE(device_->Close());
  EXPECT_FALSE(device_->Close());
  LineSettings settings;
  Timeouts timeouts;
  uint8_t byte = 0;
  uint32_t count = 0;
  EXPECT_FALSE(device_->GetLineSettings(settings));
  EXPECT_FALSE(device_->SetLineSettings(settings));
  EXPECT_FALSE(device_->GetTimeouts(timeouts));
  EXPECT_FALSE(device_->SetTimeouts(timeouts));
  EXPECT_FALSE(device_->SetQueueSizes(8192, 8192));
  EXPECT_FALSE(device_->Read(&byte, 1, count));
  EXPECT_FALSE(device_->Write(&byte, 1, count));
}

TEST_F(PosixSerialDeviceTest, AcceptsDriverQueueSizes) {
  EXPECT_TRUE(device_->SetQueueSizes(8192, 8192));
}

// Each setting the tool offers, applied as the port driver does: read the block, change one
// field, write it back. A pseudo-terminal cannot hold parity or fewer than 8 data bits, yet a
// change of only those must be accepted and read back as asked.
TEST_F(PosixSerialDeviceTest, AcceptsEverySettingTheToolApplies) {
  LineSettings discipline;
  ASSERT_TRUE(device_->GetLineSettings(discipline));
  discipline.length = 28;
  discipline.dtrControl = ModemLineControl::Disable;
  discipline.rtsControl = ModemLineControl::Disable;
  ASSERT_TRUE(device_->SetLineSettings(discipline));

  for (uint32_t baud : {9600u, 19200u}) {
    for (uint8_t bits : {5, 6, 7, 8}) {
      for (uint8_t parity : {0, 1, 2}) {
        for (uint8_t stopBits : {0, 2}) {
          SCOPED_TRACE(::testing::Message() << baud << " baud, " << int{bits} << " bits, parity "
                                            << int{parity} << ", stop code " << int{stopBits});
          auto change = [&](auto field, auto value) {
            LineSettings settings;
            ASSERT_TRUE(device_->GetLineSettings(settings));
            settings.*field = value;
            EXPECT_TRUE(device_->SetLineSettings(settings));
          };
          change(&LineSettings::baudRate, baud);
          change(&LineSettings::byteSize, bits);
          change(&LineSettings::parity, parity);
          change(&LineSettings::stopBits, stopBits);
          LineSettings back;
          ASSERT_TRUE(device_->GetLineSettings(back));
          EXPECT_EQ(back.baudRate, baud);
          EXPECT_EQ(back.byteSize, bits);
          EXPECT_EQ(back.parity, parity);
          EXPECT_EQ(back.stopBits, stopBits);
          EXPECT_EQ(back.length, 28u);
        }
      }
    }
  }
}

TEST_F(PosixSerialDeviceTest, HonoursSoftwareAndHardwareFlowControl) {
  LineSettings plain;
  ASSERT_TRUE(device_->GetLineSettings(plain));
  LineSettings flow = plain;
  flow.outX = flow.inX = true;
  flow.outxCtsFlow = true;
  flow.rtsControl = ModemLineControl::Handshake;
  for (const LineSettings& wanted : {flow, plain}) {
    ASSERT_TRUE(device_->SetLineSettings(wanted));
    LineSettings back;
    ASSERT_TRUE(device_->GetLineSettings(back));
    EXPECT_EQ(back.outX, wanted.outX);
    EXPECT_EQ(back.inX, wanted.inX);
    EXPECT_EQ(back.outxCtsFlow, wanted.outxCtsFlow);
    EXPECT_EQ(back.rtsControl, wanted.rtsControl);
  }
}

struct RefusedCase {
  const char* name;
  void (*change)(LineSettings&);
};

const RefusedCase kRefusedCases[] = {
    {"UnknownBaudRate", [](LineSettings& s) { s.baudRate = 12345; }},
    {"ZeroBaudRate", [](LineSettings& s) { s.baudRate = 0; }},
    {"FourDataBits", [](LineSettings& s) { s.byteSize = 4; }},
    {"NineDataBits", [](LineSettings& s) { s.byteSize = 9; }},
    {"MarkParity", [](LineSettings& s) { s.parity = 3; }},
    {"OneAndHalfStopBits", [](LineSettings& s) { s.stopBits = 1; }},
    {"DsrFlowControl", [](LineSettings& s) { s.outxDsrFlow = true; }},
    {"DsrSensitivity", [](LineSettings& s) { s.dsrSensitivity = true; }},
    {"DtrHandshake", [](LineSettings& s) { s.dtrControl = ModemLineControl::Handshake; }},
    {"RtsHandshakeWithoutCts", [](LineSettings& s) { s.rtsControl = ModemLineControl::Handshake; }},
    {"CtsWithoutRtsHandshake", [](LineSettings& s) { s.outxCtsFlow = true; }},
    {"ErrorCharacter", [](LineSettings& s) { s.errorChar = true; }},
    {"NullStripping", [](LineSettings& s) { s.nullStrip = true; }},
    {"AbortOnError", [](LineSettings& s) { s.abortOnError = true; }},
    {"TextMode", [](LineSettings& s) { s.binary = false; }},
};

void PrintTo(const RefusedCase& refused, std::ostream* out) {
  *out << refused.name;
}

class RefusedSettingTest : public PosixSerialDeviceTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettingTest, LeavesDeviceAsItWas) {
  LineSettings before;
  ASSERT_TRUE(device_->GetLineSettings(before));
  LineSettings changed = before;
  GetParam().change(changed);
  EXPECT_FALSE(device_->SetLineSettings(changed));
  LineSettings after;
  ASSERT_TRUE(device_->GetLineSettings(after));
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Posix, RefusedSettingTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second opener that is refused (as root it gets as far as the lock) must not clear the
// holder's exclusive mark on its way out.
TEST(PosixSerialDeviceOpenTest, RefusedOpenLeavesTheHolderExclusive) {
  testing::PseudoTerminal pty;
  ASSERT_TRUE(pty.IsOpen());
  const int probe = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  auto holder = PosixSerialDevice::Open(pty.SlavePath());
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(PosixSerialDevice::Open(pty.SlavePath()), nullptr);
  int exclusive = 0;
  ASSERT_EQ(ioctl(probe, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);
  ::close(probe);
}

TEST(PosixSerialDeviceOpenTest, RefusesMissingDeviceAndNonTerminal) {
  EXPECT_EQ(PosixSerialDevice::Open("/dev/kv8-no-such-port"), nullptr);
  EXPECT_EQ(PosixSerialDevice::Open(""), nullptr);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kv8-not-a-tty-" + std::to_string(getpid()));
  std::ofstream(file) << "x";
  EXPECT_EQ(PosixSerialDevice::Open(file.string()), nullptr);
  std::filesystem::remove(file);
  EXPECT_EQ(PosixSerialDevice::Open("/dev/null"), nullptr);
}

}  // namespace
}  // namespace kv8::platform
